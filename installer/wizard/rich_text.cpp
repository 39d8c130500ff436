/*
 * Turns licence and readme files into RichDocument values. A file is read whole within
 * kMaxRichTextInput, then goes to the RTF reader when both its extension and its first bytes say
 * RTF; otherwise it is decoded as plain text into a single run. RichTextBuilder is the shared
 * sink: each run and paragraph it adds is charged to one output budget, and once that runs out the
 * document is marked truncated and later appends fail. Plain text becomes UTF-8 either in place,
 * when already valid, or through DecodeText. SummariseRichTextFile only asks whether a file holds
 * anything visible, reading plain text in 4096-byte chunks.
 */
#include "installer/wizard/rich_text.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>

#include "installer/wizard/rtf_reader.h"
#include "setup_common/text_encoding.h"

namespace velva::installer {
namespace {

// Written in place of each malformed UTF-8 byte and of code points that cannot be encoded.
constexpr char32_t kReplacement = 0xFFFD;

// Windows-1252 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The text is not compared, so a new piece in the same formatting can be merged into the previous
// run.
bool SameFormat(const TextRun& a, const TextRun& b) {
  return a.bold == b.bold && a.italic == b.italic && a.underline == b.underline &&
         a.points == b.points;
}

// Length of the valid UTF-8 sequence at s[i], or 0 when it is malformed
// (overlong forms, surrogates and values above U+10FFFF included).
size_t Utf8SequenceLength(std::string_view s, size_t i) {
  const unsigned char lead = s[i];
  if (lead < 0x80) return 1;
  // Continuation bytes 0x80..0xBF and the leads 0xC0 and 0xC1, which could only start overlong
  // two-byte forms, get length 0.
  size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  // Leads above 0xF4 would start values beyond U+10FFFF; the size check keeps the loop inside s.
  if (length == 0 || lead > 0xF4 || s.size() - i < length) return 0;
  // The mask keeps the lead's payload bits. For E2 82 AC: 0x7F >> 3 is 0x0F, so cp is 2, then
  // 0x82, then 0x20AC.
  char32_t cp = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    const unsigned char c = s[i + k];
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  // E0 80 80 decodes to 0, below the three-byte minimum 0x800, so the overlong form is rejected.
  const char32_t minimum = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

// Plain text as UTF-8; stretches of ASCII are copied whole.
std::string DecodeText(std::string_view text, bool utf8) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    size_t ascii = i;
    while (ascii < text.size() && static_cast<unsigned char>(text[ascii]) < 0x80) ++ascii;
    out.append(text.substr(i, ascii - i));
    i = ascii;
    if (i == text.size()) break;
    // utf8 is false only when the text had no byte-order mark, so each high byte is one
    // Windows-1252 character.
    if (!utf8) {
      AppendUtf8(out, Cp1252CodePoint(static_cast<unsigned char>(text[i++])));
      continue;
    }
    const size_t length = Utf8SequenceLength(text, i);
    // A bad byte is replaced alone and decoding resumes at the next byte. E2 82 41 gives U+FFFD,
    // U+FFFD, then "A".
    if (length == 0) {
      AppendUtf8(out, kReplacement);
      ++i;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

// Opening at the end lets tellg give the size before any read. tooLarge is set only when the size
// check refuses the file.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error,
                   bool& tooLarge) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  // Sized from the file, not to the limit: zero-filling 8 MiB for every
  // licence of a few kilobytes made up much of the installer's start-up.
  const std::streamoff size = in.tellg();
  if (size < 0) {
    error = "cannot read " + path;
    return false;
  }
  if (static_cast<uint64_t>(size) > kMaxRichTextInput) {
    error = path + " is larger than the text limit";
    tooLarge = true;
    return false;
  }
  bytes.resize(static_cast<size_t>(size));
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Shrinks to the bytes actually read, so a file that got shorter after tellg leaves no trailing
  // zeros.
  bytes.resize(static_cast<size_t>(in.gcount()));
  if (in.bad()) error = "cannot read " + path;
  // Success rests on error being empty on entry, as LoadRichTextFile passes it.
  return error.empty();
}

bool HasRtfExtension(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  const size_t dot = path.rfind('.');
  // A dot before the last separator belongs to a directory, so "docs.v2/licence" has no extension.
  // After upper-casing, "a.rtf" and "a.Rtf" both match.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  std::string extension = path.substr(dot + 1);
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return extension == "RTF";
}

}  // namespace

bool RichTextBuilder::Spend(size_t bytes) {
  // Written as a subtraction so the sum cannot overflow; spent_ never exceeds the limit. Once
  // truncated, every call fails, even for zero bytes.
  if (doc_.truncated || bytes > kMaxRichTextOutput - spent_) {
    doc_.truncated = true;
    return false;
  }
  spent_ += bytes;
  return true;
}

bool RichTextBuilder::Append(std::string_view utf8, const TextRun& format) {
  // Empty text adds no run, so paragraphs hold no empty runs.
  if (utf8.empty()) return !doc_.truncated;
  std::vector<TextRun>& runs = paragraph_.runs;
  const bool extend = !runs.empty() && SameFormat(runs.back(), format);
  // Extending costs only the bytes; a new run costs kRichTextItemCost more. Appending "ab" twice
  // in one format spends 66, then 2.
  if (!Spend(utf8.size() + (extend ? 0 : kRichTextItemCost))) return false;
  if (!extend) {
    runs.push_back(format);
    // Only the formatting of `format` is kept; its text is dropped.
    runs.back().text.clear();
  }
  runs.back().text.append(utf8);
  return true;
}

bool RichTextBuilder::AppendOwned(std::string&& utf8, const TextRun& format) {
  std::vector<TextRun>& runs = paragraph_.runs;
  // These cases go through Append, which copies; only a new run takes over the buffer.
  if (utf8.empty() || (!runs.empty() && SameFormat(runs.back(), format)))
    return Append(std::string_view(utf8), format);
  if (!Spend(utf8.size() + kRichTextItemCost)) return false;
  runs.push_back(format);
  runs.back().text = std::move(utf8);
  return true;
}

bool RichTextBuilder::EndParagraph() {
  // When the budget is spent, the paragraph stays under construction, and Finish still keeps it if
  // it has runs.
  if (!Spend(kRichTextItemCost)) return false;
  doc_.paragraphs.push_back(std::move(paragraph_));
  paragraph_ = {};
  return true;
}

RichDocument RichTextBuilder::Finish() {
  // A final paragraph without runs is dropped, so text ending in a paragraph end gets no trailing
  // blank line. doc_ is moved out, so Finish belongs at the end of building.
  if (!paragraph_.runs.empty()) doc_.paragraphs.push_back(std::move(paragraph_));
  paragraph_ = {};
  return std::move(doc_);
}

void RichTextBuilder::SetError(std::string message) {
  // The first message wins; later ones are ignored.
  if (doc_.error.empty()) doc_.error = std::move(message);
}

char32_t Cp1252CodePoint(unsigned char byte) {
  // Other bytes equal their Latin-1 code point: 0xE9 gives U+00E9.
  return byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : char32_t{byte};
}

void AppendUtf8(std::string& out, char32_t cp) {
  // The branches below then only see encodable values. For example, U+20AC takes the three-byte
  // branch: E2 82 AC.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

RichDocument ParsePlainText(std::string_view bytes) { return ParsePlainText(std::string(bytes)); }

RichDocument ParsePlainText(std::string&& bytes) {
  RichTextBuilder builder;
  // Checked here too: neither public overload passes through ReadWholeFile's check.
  if (bytes.size() > kMaxRichTextInput) {
    builder.SetError("text larger than the input limit");
    return builder.Finish();
  }
  // With the mark, invalid text is still decoded as UTF-8 with replacements; without it, invalid
  // text is taken as Windows-1252.
  const bool marked = std::string_view(bytes).substr(0, 3) == "\xEF\xBB\xBF";
  const size_t start = marked ? 3 : 0;
  const bool valid = setup::IsValidUtf8(std::string_view(bytes).substr(start));
  // Valid UTF-8 stays in its own buffer: a long licence is not copied.
  std::string text;
  size_t from = 0;
  if (valid) {
    text = std::move(bytes);
    // The mark is skipped by starting the copy loop at from; its bytes are then overwritten, since
    // out starts at 0.
    from = start;
  } else {
    text = DecodeText(std::string_view(bytes).substr(start), marked);
  }
  // One paragraph with its line ends as "\n": a line costs no more than its
  // text, whatever the file's shape.
  size_t out = 0;
  // out never passes in, so writes only touch bytes already read. "a\r\nb\rc\n" becomes "a\nb\nc"
  // after the pop below.
  for (size_t in = from; in < text.size(); ++in) {
    if (text[in] == '\r') {
      text[out++] = '\n';
      if (in + 1 < text.size() && text[in + 1] == '\n') ++in;
    } else {
      text[out++] = text[in];
    }
  }
  text.resize(out);
  if (!text.empty() && text.back() == '\n') text.pop_back();  // the last line's end
  // Empty text adds no run, giving a document with no paragraphs.
  builder.AppendOwned(std::move(text), TextRun{});
  return builder.Finish();
}

namespace {

// The document of a file that was read whole.
RichDocument ParseFile(const std::string& path, std::string&& bytes) {
  // Both tests must pass. An .rtf file not starting like RTF is shown as plain text, and RTF in a
  // .txt file is shown as its source.
  if (HasRtfExtension(path) && LooksLikeRtf(bytes)) return ParseRtf(bytes);
  return ParsePlainText(std::move(bytes));
}

}  // namespace

RichDocument LoadRichTextFile(const std::string& path) {
  std::string bytes;
  std::string error;
  bool tooLarge = false;
  // On a read failure, only error and tooLarge are set; no reader runs.
  if (!ReadWholeFile(path, bytes, error, tooLarge)) {
    RichDocument empty;
    empty.error = error;
    empty.tooLarge = tooLarge;
    return empty;
  }
  return ParseFile(path, std::move(bytes));
}

TextFileSummary SummariseRichTextFile(const std::string& path) {
  TextFileSummary summary;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return summary;
  const std::streamoff size = in.tellg();
  if (size < 0) return summary;
  if (static_cast<uint64_t>(size) > kMaxRichTextInput) {
    summary.tooLarge = true;
    return summary;
  }
  in.seekg(0);
  std::string head(4096, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(in.gcount()));
  // Visible RTF text depends on parsing, so the file is loaded whole; tooLarge then also covers
  // truncation by the output budget.
  if (HasRtfExtension(path) && LooksLikeRtf(head)) {
    const RichDocument doc = LoadRichTextFile(path);
    summary.hasText = HasVisibleText(doc);
    summary.tooLarge = doc.tooLarge || doc.truncated;
    return summary;
  }
  // Plain text: the first character other than white space, after a
  // byte-order mark, is visible in any encoding.
  bool first = true;
  // head is reused for each later chunk; the loop ends when a read returns nothing. The mark is
  // stripped only from the first chunk.
  while (!head.empty()) {
    std::string_view chunk(head);
    if (first && chunk.substr(0, 3) == "\xEF\xBB\xBF") chunk.remove_prefix(3);
    first = false;
    // Any other byte counts as visible, whatever the encoding.
    if (chunk.find_first_not_of(" \t\r\n") != std::string_view::npos) {
      summary.hasText = true;
      break;
    }
    head.resize(4096);
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
  }
  return summary;
}

bool HasVisibleText(const RichDocument& doc) {
  // Stops at the first run with a byte other than space, tab or LF; a document of blank lines has
  // no visible text.
  for (const TextParagraph& paragraph : doc.paragraphs)
    for (const TextRun& run : paragraph.runs)
      if (run.text.find_first_not_of(" \t\n") != std::string::npos) return true;
  return false;
}

}  // namespace velva::installer
