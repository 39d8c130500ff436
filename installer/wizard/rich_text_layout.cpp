/*
 * Wraps a RichDocument into LayoutLine records on demand. LayOutSegment lays out paragraph next_
 * from resume_ up to the next "\n" or paragraph end. EndLine sizes each line from the fonts it
 * touches and stacks it under height_. Glyph advances come from TextMetrics and are cached per
 * font in widths_. bytesDone_ counts decoded bytes plus one per finished paragraph, as bytesTotal_
 * does, so EstimatedHeight can extrapolate. Pieces re-measures a stored line to split it at tabs
 * for drawing.
 */
#include "installer/wizard/rich_text_layout.h"

#include <algorithm>
#include <cmath>

namespace velva::installer {
namespace {

constexpr int kMinPixels = 6, kMaxPixels = 72;

// The code point at text[i] and its length; the readers hand over valid
// UTF-8, anything else counts as one byte of U+FFFD.
char32_t Decode(std::string_view text, size_t i, size_t& length) {
  const unsigned char lead = text[i];
  // Length comes from the lead byte alone: 0xC3 gives 2, 0xE2 gives 3.
  length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (length == 1) return lead;
  // A stray continuation byte or a sequence running past the end is one byte of U+FFFD.
  if (lead < 0xC0 || i + length > text.size()) {
    length = 1;
    return 0xFFFD;
  }
  char32_t cp = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  return cp;
}

size_t ParagraphBytes(const TextParagraph& paragraph) {
  // The paragraph end counts as one byte, matching ++bytesDone_ in LayOutSegment, so an empty
  // paragraph still moves progress.
  size_t bytes = 1;
  for (const TextRun& run : paragraph.runs) bytes += run.text.size();
  return bytes;
}

}  // namespace

TextFont FontOfRun(const TextRun& run) {
  const double points = run.points > 0 ? run.points : kDefaultTextPoints;
  // The 1000 cap keeps the rounded value in int range before clamping: 10.5 points gives 11
  // pixels.
  const int pixels = static_cast<int>(std::lround(std::min(points, 1000.0)));
  return {run.bold, run.italic, std::clamp(pixels, kMinPixels, kMaxPixels)};
}

RichTextLayout::RichTextLayout(const RichDocument& doc, TextMetrics& metrics, int width)
    : doc_(doc), metrics_(metrics), width_(std::max(width, 1)) {
  for (const TextParagraph& paragraph : doc.paragraphs) bytesTotal_ += ParagraphBytes(paragraph);
}

void RichTextLayout::LayOutUntil(int64_t bottom) {
  while (!Complete() && height_ < bottom) LayOutSegment();
}

void RichTextLayout::LayOutSome(size_t bytes) {
  // At least one byte, so LayOutSome(0) still lays out one segment; a segment may overshoot the
  // goal.
  const size_t goal = bytesDone_ + std::max<size_t>(bytes, 1);
  while (!Complete() && bytesDone_ < goal) LayOutSegment();
}

int64_t RichTextLayout::EstimatedHeight() const {
  if (Complete()) return height_;
  const size_t left = bytesTotal_ - bytesDone_;
  // With nothing laid out, 16 pixels are assumed per paragraph left. Otherwise the height scales
  // by pixels per byte: 400 px for 100 bytes with 300 left gives 1600.
  if (bytesDone_ == 0) return height_ + static_cast<int64_t>(doc_.paragraphs.size() - next_) * 16;
  return height_ + static_cast<int64_t>(static_cast<double>(left) * static_cast<double>(height_) /
                                        static_cast<double>(bytesDone_));
}

size_t RichTextLayout::LineAt(int64_t y) const {
  auto it = std::upper_bound(lines_.begin(), lines_.end(), y, [](int64_t value, const LayoutLine& line) {
    return value < line.top + line.height;
  });
  return static_cast<size_t>(it - lines_.begin());
}

RichTextLayout::FontWidths& RichTextLayout::Widths(const TextFont& font) {
  auto it = std::find_if(widths_.begin(), widths_.end(),
                         [&](const FontWidths& f) { return f.font == font; });
  if (it != widths_.end()) return *it;
  // The new font's table starts at -1, meaning not yet asked.
  widths_.push_back({font, std::vector<int16_t>(kCachedRange, -1), {}});
  return widths_.back();
}

int RichTextLayout::CharWidth(char32_t cp, FontWidths& widths) {
  if (cp < kCachedRange) {
    int16_t& cached = widths.low[cp];
    // The clamp keeps the value in int16_t and non-negative, so it never reads as the -1 marker.
    if (cached < 0) cached = static_cast<int16_t>(std::clamp(metrics_.Advance(cp, widths.font), 0, 4096));
    return cached;
  }
  auto found = widths.high.find(cp);
  if (found != widths.high.end()) return found->second;
  const int advance = std::clamp(metrics_.Advance(cp, widths.font), 0, 4096);
  widths.high.emplace(cp, advance);
  return advance;
}

// A tab moves to the next tab stop; everything else by its glyph's advance.
int RichTextLayout::Advance(char32_t cp, FontWidths& widths, int x) {
  // From x = 50 with stops every 48: 96 - 50 = 46; from x = 48 the tab moves a full 48.
  if (cp == U'\t') return (x / kTabStop + 1) * kTabStop - x;
  return CharWidth(cp, widths);
}

// Greedy filling of the lines up to the next line end of the text (or the
// paragraph's end): a line breaks after the last run of spaces that leaves
// room, else (one word wider than the view) before the character that does
// not fit. Spaces at the end of a line hang outside it.
void RichTextLayout::LayOutSegment() {
  // Returns at the first "\n", so one call handles one line of text, which may wrap into several
  // lines.
  const uint32_t index = static_cast<uint32_t>(next_);
  const std::vector<TextRun>& runs = doc_.paragraphs[index].runs;
  Cursor lineStart = resume_, spaceStart, breakAt, contentEnd;
  int x = 0, spaceStartX = 0, breakX = 0, contentEndX = 0;
  bool inSpaces = false, hasBreak = false, hasContent = false;
  for (uint32_t r = resume_.run; r < runs.size(); ++r) {
    const std::string_view text = runs[r].text;
    FontWidths& widths = Widths(FontOfRun(runs[r]));
    for (size_t i = r == resume_.run ? resume_.byte : 0, length = 1; i < text.size(); i += length) {
      const char32_t cp = Decode(text, i, length);
      // Counts every decoded byte, the "\n" included, as ParagraphBytes does.
      bytesDone_ += length;
      const Cursor here{r, static_cast<uint32_t>(i)};
      if (cp == U'\n') {
        // Spaces before the line end are left out: the line ends where they began.
        EndLine(index, lineStart, inSpaces ? spaceStart : here, inSpaces ? spaceStartX : x);
        resume_ = {r, static_cast<uint32_t>(i + length)};
        return;
      }
      if (cp == U' ' || cp == U'\t') {
        if (!inSpaces) spaceStart = here, spaceStartX = x;
        inSpaces = true;
        x += Advance(cp, widths, x);
        continue;
      }
      // A break is recorded only after content, so leading spaces never make one. The line would
      // end at contentEnd; the next starts at breakAt, the first non-space.
      if (inSpaces && hasContent) {
        hasBreak = true;
        breakAt = here, breakX = x;
        contentEnd = spaceStart, contentEndX = spaceStartX;
      }
      inSpaces = false;
      const int advance = CharWidth(cp, widths);
      // A loop, because after breaking at the last space the carried word plus this character may
      // still be too wide, and it then breaks before here.
      while (hasContent && x + advance > width_) {
        if (hasBreak) {
          EndLine(index, lineStart, contentEnd, contentEndX);
          lineStart = breakAt;
          x -= breakX;
          hasBreak = false;
          // When breakAt is here, the new line has no content and the loop stops. The character is
          // placed even if wider than the view.
          hasContent = breakAt.run != here.run || breakAt.byte != here.byte;
        } else {
          EndLine(index, lineStart, here, x);
          lineStart = here;
          x = 0;
          hasContent = false;
        }
      }
      x += advance;
      hasContent = true;
    }
  }
  // A paragraph without runs ends at {0,0}, giving one empty line.
  const Cursor end = runs.empty() ? Cursor{}
                                  : Cursor{static_cast<uint32_t>(runs.size() - 1),
                                           static_cast<uint32_t>(runs.back().text.size())};
  EndLine(index, lineStart, inSpaces ? spaceStart : end, inSpaces ? spaceStartX : x);
  ++bytesDone_;
  ++next_;
  resume_ = {};
}

void RichTextLayout::EndLine(uint32_t paragraph, const Cursor& start, const Cursor& end,
                             int contentWidth) {
  const TextParagraph& p = doc_.paragraphs[paragraph];
  int ascent = 0, descent = 0;
  // Only runs with bytes in [start, end) set the height.
  for (uint32_t r = start.run; r <= end.run && r < p.runs.size(); ++r) {
    const uint32_t from = r == start.run ? start.byte : 0;
    const uint32_t to = r == end.run ? end.byte : static_cast<uint32_t>(p.runs[r].text.size());
    if (from >= to) continue;
    const TextFont font = FontOfRun(p.runs[r]);
    ascent = std::max(ascent, metrics_.Ascent(font));
    descent = std::max(descent, metrics_.Descent(font));
  }
  if (ascent + descent == 0) {  // an empty line: the height of its paragraph's font
    const TextFont font = start.run < p.runs.size() ? FontOfRun(p.runs[start.run]) : TextFont{};
    ascent = metrics_.Ascent(font);
    descent = metrics_.Descent(font);
  }
  LayoutLine line;
  line.paragraph = paragraph;
  line.startRun = start.run, line.startByte = start.byte;
  line.endRun = end.run, line.endByte = end.byte;
  line.width = contentWidth;
  // The room is clamped so an overwide line starts at the left. Centring 100 px in 300 gives x =
  // 100.
  const int room = std::max(width_ - contentWidth, 0);
  line.x = p.align == TextAlign::kCentre ? room / 2 : p.align == TextAlign::kRight ? room : 0;
  line.top = height_;
  line.ascent = ascent;
  // At least 1 pixel, so height_ grows and LineAt stays ordered even when metrics report 0.
  line.height = std::max(ascent + descent, 1);
  height_ += line.height;
  lines_.push_back(line);
}

std::vector<LinePiece> RichTextLayout::Pieces(const LayoutLine& line) {
  std::vector<LinePiece> pieces;
  const TextParagraph& p = doc_.paragraphs[line.paragraph];
  int x = 0;
  // Uses the same cached advances as the layout, so piece widths agree with the stored line width.
  for (uint32_t r = line.startRun; r <= line.endRun && r < p.runs.size(); ++r) {
    const std::string_view text = p.runs[r].text;
    const size_t from = r == line.startRun ? line.startByte : 0;
    const size_t to = r == line.endRun ? line.endByte : text.size();
    FontWidths& widths = Widths(FontOfRun(p.runs[r]));
    size_t pieceStart = from;
    int pieceX = x;
    auto flush = [&](size_t upTo) {
      if (upTo > pieceStart)
        pieces.push_back({text.substr(pieceStart, upTo - pieceStart), &p.runs[r], line.x + pieceX, x - pieceX});
    };
    for (size_t i = from, length = 1; i < to; i += length) {
      const char32_t cp = Decode(text, i, length);
      if (cp == U'\t') {
        flush(i);
        x += Advance(cp, widths, x);
        // The next piece starts after the tab, at the tab stop's x.
        pieceStart = i + length;
        pieceX = x;
      } else {
        x += CharWidth(cp, widths);
      }
    }
    flush(to);
  }
  return pieces;
}

}  // namespace velva::installer
