// Lines of a RichDocument at a given width, for the licence and readme
// viewers: words wrap at the width, a word wider than the width breaks at it,
// empty paragraphs are blank lines, paragraphs are aligned left, centred or
// right. Text is laid out on demand, a paragraph or a line of text at a time,
// so a document of many megabytes costs only what has been asked for; positions are 64-bit and never pass
// through a widget's coordinates.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "installer/wizard/rich_text.h"

namespace velva::installer {

// A font of the viewer: the run's emphasis and its size in pixels.
struct TextFont {
  bool bold = false;
  bool italic = false;
  int pixels = 12;
  bool operator==(const TextFont&) const = default;
};

// The font a run is drawn in: its points as pixels, kept between 6 and 72.
TextFont FontOfRun(const TextRun& run);

// What the layout needs to know of the fonts (the window's toolkit answers).
class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  virtual int Advance(char32_t cp, const TextFont& font) = 0;  // pixels
  virtual int Ascent(const TextFont& font) = 0;
  virtual int Descent(const TextFont& font) = 0;
};

inline constexpr int kTabStop = 48;  // pixels between tab stops

// One line on the screen: [start, end) of its paragraph's runs, trailing
// spaces left out.
struct LayoutLine {
  uint32_t paragraph = 0;
  uint32_t startRun = 0, startByte = 0;
  uint32_t endRun = 0, endByte = 0;
  int32_t x = 0;  // left edge of the text in the view (alignment)
  int32_t width = 0;
  int64_t top = 0;
  int32_t height = 0;
  int32_t ascent = 0;
};

// A stretch of one run on a line, as the view draws it. Tabs are not part
// of any piece; they only move the next piece.
struct LinePiece {
  std::string_view text;  // UTF-8
  const TextRun* run = nullptr;
  int32_t x = 0;  // from the view's left edge
  int32_t width = 0;
};

class RichTextLayout {
 public:
  // `doc` and `metrics` must outlive the layout. `width` is the width in
  // pixels that lines wrap at (at least 1).
  RichTextLayout(const RichDocument& doc, TextMetrics& metrics, int width);

  // Lays out text until the laid-out height reaches `bottom` or the
  // document is complete.
  void LayOutUntil(int64_t bottom);
  // Lays out about `bytes` of text (at least one line of text).
  void LayOutSome(size_t bytes);
  void LayOutAll() { LayOutUntil(INT64_MAX); }
  bool Complete() const { return next_ >= doc_.paragraphs.size(); }

  int64_t Height() const { return height_; }  // of what is laid out
  // Height() when complete; else extrapolated from the text laid out so far.
  int64_t EstimatedHeight() const;
  const std::vector<LayoutLine>& Lines() const { return lines_; }
  // Index of the first laid-out line that reaches below y (Lines().size() when none).
  size_t LineAt(int64_t y) const;
  // The pieces of a line, left to right.
  std::vector<LinePiece> Pieces(const LayoutLine& line);

 private:
  struct Cursor {
    uint32_t run = 0, byte = 0;
  };
  void LayOutSegment();
  void EndLine(uint32_t paragraph, const Cursor& start, const Cursor& end, int contentWidth);
  struct FontWidths;
  FontWidths& Widths(const TextFont& font);
  int Advance(char32_t cp, FontWidths& widths, int x);
  int CharWidth(char32_t cp, FontWidths& widths);

  const RichDocument& doc_;
  TextMetrics& metrics_;
  int width_;
  size_t next_ = 0;  // first paragraph not laid out to its end
  Cursor resume_;    // where in it the layout goes on
  int64_t height_ = 0;
  size_t bytesDone_ = 0, bytesTotal_ = 0;
  std::vector<LayoutLine> lines_;
  // Advances by font; code points below kCachedRange in a table.
  static constexpr char32_t kCachedRange = 0x3000;
  struct FontWidths {
    TextFont font;
    std::vector<int16_t> low;  // -1: not yet asked
    std::unordered_map<char32_t, int> high;
  };
  std::deque<FontWidths> widths_;  // a deque: references stay valid as fonts are added
};

}  // namespace velva::installer
