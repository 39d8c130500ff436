// Any bytes as RTF and as plain text: reading must not crash, stay within the
// output budget and give well-formed runs; laying the result out at a narrow
// and a wide width must keep every line inside its paragraph's text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "installer/wizard/rich_text_layout.h"
#include "installer/wizard/rtf_reader.h"

namespace {

using namespace velva::installer;

class Metrics : public TextMetrics {
 public:
  int Advance(char32_t cp, const TextFont& font) override { return (cp % 7) + font.pixels / 2; }
  int Ascent(const TextFont& font) override { return font.pixels; }
  int Descent(const TextFont& font) override { return font.pixels / 4; }
};

void CheckLayout(const RichDocument& doc, int width) {
  Metrics metrics;
  RichTextLayout layout(doc, metrics, width);
  layout.LayOutAll();
  int64_t top = 0;
  for (const LayoutLine& line : layout.Lines()) {
    if (line.top != top || line.height <= 0 || line.paragraph >= doc.paragraphs.size()) __builtin_trap();
    top += line.height;
    for (const LinePiece& piece : layout.Pieces(line))
      if (piece.text.empty() || piece.x < 0) __builtin_trap();
  }
}

void Check(const RichDocument& doc) {
  size_t cost = 0;
  for (const TextParagraph& paragraph : doc.paragraphs) {
    cost += kRichTextItemCost;
    for (const TextRun& run : paragraph.runs) {
      if (run.text.empty() || !(run.points >= 1 && run.points <= 1638)) __builtin_trap();
      cost += kRichTextItemCost + run.text.size();
    }
  }
  if (cost > kMaxRichTextOutput + kRichTextItemCost) __builtin_trap();
  CheckLayout(doc, 40);
  CheckLayout(doc, 455);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Check(ParseRtf(bytes));
  Check(ParsePlainText(bytes));
  return 0;
}
