// Any bytes as RTF and as plain text: reading must not crash, stay within the
// output budget, give well-formed runs, and the HTML view must escape all text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "installer/wizard/rich_text_html.h"
#include "installer/wizard/rtf_reader.h"

namespace {

using namespace velva::installer;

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
  const std::string html = RichTextToHtml(doc);
  // Every '<' in the HTML opens one of the tags the view writes.
  for (size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
    const std::string_view rest = std::string_view(html).substr(at + 1);
    if (!(rest.starts_with("b>") || rest.starts_with("i>") || rest.starts_with("u>") ||
          rest.starts_with("/") || rest.starts_with("br>") || rest.starts_with("font size=") ||
          rest.starts_with("html>") || rest.starts_with("body>")))
      __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Check(ParseRtf(bytes));
  Check(ParsePlainText(bytes));
  return 0;
}
