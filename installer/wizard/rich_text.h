// The document shown by the installer's text viewers (licence, readme):
// paragraphs of formatted runs, read from plain text or RTF (rtf_reader.h),
// and the loader that picks the reader for a file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velva::installer {

inline constexpr double kDefaultTextPoints = 12.0;  // RTF's size without \fs

// One stretch of text with one formatting.
struct TextRun {
  std::string text;  // UTF-8; "\t" for tabs and table cells, "\n" for a line break
  bool bold = false;
  bool italic = false;
  bool underline = false;
  double points = kDefaultTextPoints;  // font size in points (RTF half-points / 2)

  bool operator==(const TextRun&) const = default;
};

enum class TextAlign : unsigned char { kLeft, kCentre, kRight };

struct TextParagraph {
  std::vector<TextRun> runs;  // no empty runs; neighbours differ in formatting
  TextAlign align = TextAlign::kLeft;
  bool operator==(const TextParagraph&) const = default;
};

struct RichDocument {
  std::vector<TextParagraph> paragraphs;  // an empty paragraph is a blank line
  bool truncated = false;  // the output budget ran out: the text ends early
  bool tooLarge = false;   // the file exceeds kMaxRichTextInput and was not read
  std::string error;       // for developers: why the input was refused or looked damaged
};

// Limits of every reader here. The output budget counts text bytes plus
// kRichTextItemCost per run and per paragraph, so memory stays bounded for any
// input. Plain text within the input limit always fits the budget; RTF does
// unless it is mostly paragraph ends or changes of formatting.
inline constexpr size_t kMaxRichTextInput = size_t{64} << 20;   // bytes of a file
inline constexpr size_t kMaxRichTextOutput = size_t{256} << 20;  // output budget
inline constexpr size_t kRichTextItemCost = 64;

// Collects runs and paragraphs within the output budget; shared by the readers.
class RichTextBuilder {
 public:
  // Appends UTF-8 text with the given formatting (text, points from `format`).
  // False once the budget is spent (the document is then marked truncated).
  bool Append(std::string_view utf8, const TextRun& format);
  // The same, taking over the text's buffer when it starts a run.
  bool AppendOwned(std::string&& utf8, const TextRun& format);
  bool EndParagraph();
  // The alignment of the paragraph being built.
  void SetAlignment(TextAlign align) { paragraph_.align = align; }
  // The document, with a last unfinished paragraph kept when it holds runs.
  RichDocument Finish();
  bool Full() const { return doc_.truncated; }
  // True when the paragraph being built has no text yet.
  bool ParagraphEmpty() const { return paragraph_.runs.empty(); }
  void SetError(std::string message);

 private:
  bool Spend(size_t bytes);

  RichDocument doc_;
  TextParagraph paragraph_;
  size_t spent_ = 0;
};

// The code point a Windows-1252 byte stands for. The five bytes the code page
// leaves undefined stand for the control character of the same number.
char32_t Cp1252CodePoint(unsigned char byte);

// Appends code point cp as UTF-8; surrogates and values above U+10FFFF become U+FFFD.
void AppendUtf8(std::string& out, char32_t cp);

// Plain text: UTF-8 when it starts with the UTF-8 byte-order mark (malformed
// sequences become U+FFFD) or is valid UTF-8 throughout, Windows-1252
// otherwise. The text is one paragraph of one run with the default
// formatting; CR LF, LF and CR become "\n" (the last line's end dropped).
// Input above kMaxRichTextInput is refused (empty document, error set).
RichDocument ParsePlainText(std::string_view bytes);
// The same, reusing the buffer of valid UTF-8 text.
RichDocument ParsePlainText(std::string&& bytes);

// Reads a licence or readme file: RTF when the file name's extension,
// upper-cased, is "RTF" and the content starts like RTF, plain text otherwise.
// A missing, unreadable or oversized file gives an empty document (error set,
// `tooLarge` for a file above kMaxRichTextInput).
RichDocument LoadRichTextFile(const std::string& path);

// What the wizard must know of a licence or readme before its window opens.
struct TextFileSummary {
  bool hasText = false;   // HasVisibleText of the loaded document
  bool tooLarge = false;  // above kMaxRichTextInput, or RTF beyond the output budget
};
// Reads a plain-text file only as far as its first visible character (a long
// licence is read once, when it is shown); an RTF file whole. A missing or
// unreadable file has no text.
TextFileSummary SummariseRichTextFile(const std::string& path);

// True when some run holds a character other than spaces, tabs and line breaks.
bool HasVisibleText(const RichDocument& doc);

}  // namespace velva::installer
