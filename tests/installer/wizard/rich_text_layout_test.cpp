// Laying a document out in lines with fonts of fixed advances: wrapping at
// the width (words, and runs longer than the width), line ends and blank
// lines, alignment, tabs, mixed sizes, and laying out only what is asked for
// in documents far taller than 16-bit coordinates reach.
#include "installer/wizard/rich_text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "installer/wizard/rtf_reader.h"

namespace velva::installer {
namespace {

// Every character is `pixels` wide (bold ones two more); ascent and descent
// are the size and a quarter of it. Counts the questions.
class FixedMetrics : public TextMetrics {
 public:
  int Advance(char32_t, const TextFont& font) override {
    ++advances;
    return font.pixels + (font.bold ? 2 : 0);
  }
  int Ascent(const TextFont& font) override { return font.pixels; }
  int Descent(const TextFont& font) override { return font.pixels / 4; }
  int advances = 0;
};

RichDocument Plain(const std::string& text) {
  RichDocument doc;
  doc.paragraphs.push_back({{TextRun{text}}});
  return doc;
}

// The lines as "x:text" joined by "|" (pieces of a line joined by "~").
std::string Lines(RichTextLayout& layout) {
  layout.LayOutAll();
  std::string out;
  for (const LayoutLine& line : layout.Lines()) {
    if (!out.empty()) out += '|';
    out += std::to_string(line.x) + ':';
    bool first = true;
    for (const LinePiece& piece : layout.Pieces(line)) {
      if (!first) out += '~';
      out += std::string(piece.text);
      first = false;
    }
  }
  return out;
}

TEST(RichTextLayout, BreaksLinesAtTheWidth) {
  // Characters are 12 pixels wide at the default size: 10 fit in 120 pixels.
  struct Case {
    const char* text;
    int width;
    const char* lines;
  };
  const Case cases[] = {
      {"aaaa bbbb cccc", 120, "0:aaaa bbbb|0:cccc"},
      {"aaaa bbbbb", 120, "0:aaaa bbbbb"},                      // exactly the width
      {"aaaa      bbbb", 120, "0:aaaa|0:bbbb"},                 // spaces hang at the end
      {"-------------------------", 120, "0:----------|0:----------|0:-----"},
      {"ab -----------------", 120, "0:ab|0:----------|0:-------"},
      {"a\nb\n\nc", 120, "0:a|0:b|0:|0:c"},                    // line ends and a blank line
      {"  indented", 120, "0:  indented"},
      {"a\tb\tc", 200, "0:a~b~c"},
      {"x", 1, "0:x"},                                         // at least one character a line
      {"", 120, "0:"},
  };
  for (const Case& c : cases) {
    FixedMetrics metrics;
    const RichDocument doc = Plain(c.text);
    RichTextLayout layout(doc, metrics, c.width);
    EXPECT_EQ(Lines(layout), c.lines) << c.text;
    for (const LayoutLine& line : layout.Lines()) EXPECT_LE(line.width, std::max(c.width, 12)) << c.text;
  }
}

TEST(RichTextLayout, TabsMoveToTheNextStop) {
  FixedMetrics metrics;
  const RichDocument doc = Plain("a\tbcdefg\th");
  RichTextLayout layout(doc, metrics, 400);
  layout.LayOutAll();
  const std::vector<LinePiece> pieces = layout.Pieces(layout.Lines().at(0));
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0].x, 0);
  EXPECT_EQ(pieces[1].x, kTabStop);
  EXPECT_EQ(pieces[2].x, 3 * kTabStop);  // bcdefg (72 px) passes the second stop
}

TEST(RichTextLayout, RtfParagraphsBlankLinesAndAlignment) {
  FixedMetrics metrics;
  const RichDocument doc =
      ParseRtf(R"({\rtf1 {\pard\qc Titel\par}\par Text\par\qr rechts\par\pard\qc ganz lange Zeile})");
  RichTextLayout layout(doc, metrics, 120);
  // "Titel" is 60 pixels: centred at 30; the blank line stays; "rechts" ends
  // at the right edge; both wrapped lines of the last paragraph are centred
  // ("ganz lange" fills the width).
  EXPECT_EQ(Lines(layout), "30:Titel|0:|0:Text|48:rechts|0:ganz lange|30:Zeile");
}

TEST(RichTextLayout, LinesAreAsHighAsTheirLargestFont) {
  FixedMetrics metrics;
  RichDocument doc;
  TextRun big{"B", true, false, false, 24.0};
  doc.paragraphs = {{{TextRun{"a "}, big, TextRun{" c"}}}, {}, {{TextRun{"d"}}}};
  RichTextLayout layout(doc, metrics, 400);
  layout.LayOutAll();
  const std::vector<LayoutLine>& lines = layout.Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].ascent, 24);
  EXPECT_EQ(lines[0].height, 24 + 6);
  EXPECT_EQ(lines[1].top, 30);
  EXPECT_EQ(lines[1].height, 12 + 3);  // the empty paragraph: a blank line
  EXPECT_EQ(lines[2].top, 45);
  EXPECT_EQ(layout.Height(), 60);
  const std::vector<LinePiece> pieces = layout.Pieces(lines[0]);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[1].x, 24);
  EXPECT_EQ(pieces[1].width, 26);  // bold 24-pixel B
  EXPECT_EQ(pieces[2].x, 50);
}

TEST(RichTextLayout, LaysOutOnlyWhatIsAskedForInATallDocument) {
  // 20,000 lines of 15 pixels: 300,000 pixels, far beyond 16-bit coordinates.
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "Zeile " + std::to_string(i) + "\n";
  text.pop_back();
  FixedMetrics metrics;
  const RichDocument doc = Plain(text);
  RichTextLayout layout(doc, metrics, 400);
  layout.LayOutUntil(200);
  EXPECT_FALSE(layout.Complete());
  EXPECT_LT(layout.Lines().size(), 20u);
  EXPECT_LT(metrics.advances, 100);  // each character's advance is asked once
  // Extrapolated from the first, shorter lines: the right order of magnitude.
  EXPECT_GT(layout.EstimatedHeight(), 150000);
  EXPECT_LT(layout.EstimatedHeight(), 600000);

  layout.LayOutSome(1000);
  EXPECT_GT(layout.Lines().size(), 80u);
  EXPECT_LT(layout.Lines().size(), 200u);

  layout.LayOutAll();
  ASSERT_TRUE(layout.Complete());
  ASSERT_EQ(layout.Lines().size(), 20000u);
  EXPECT_EQ(layout.Height(), 300000);
  EXPECT_EQ(layout.EstimatedHeight(), 300000);
  const size_t last = layout.LineAt(299999);
  EXPECT_EQ(last, 19999u);
  EXPECT_EQ(layout.Lines()[last].top, 299985);
  EXPECT_EQ(layout.Pieces(layout.Lines()[last]).at(0).text, "Zeile 19999");
  EXPECT_EQ(layout.LineAt(70000), 70000u / 15);
  EXPECT_EQ(layout.LineAt(300000), 20000u);
}

}  // namespace
}  // namespace velva::installer
