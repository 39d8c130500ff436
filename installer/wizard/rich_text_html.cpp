/*
 * Renders a RichDocument as the small HTML page the help viewer draws. Each run is wrapped in
 * font, b, i and u tags from its format, with its text escaped, and each paragraph is closed by a
 * line break.
 */
#include "installer/wizard/rich_text_html.h"

#include <algorithm>
#include <cmath>

namespace velva::installer {
namespace {

// The viewer size that stands for kDefaultTextPoints; runs at this size get no font tag.
constexpr int kNormalHtmlSize = 3;

// Escapes one run's text. `lastWasSpace` carries across runs so that spaces
// after a space (or at the start of a line) stay visible.
void AppendEscaped(std::string& html, const std::string& text, bool& lastWasSpace) {
  for (const char c : text) {
    const bool space = c == ' ';
    switch (c) {
      case '<': html += "&lt;"; break;
      case '>': html += "&gt;"; break;
      case '&': html += "&amp;"; break;
      case '"': html += "&quot;"; break;
      case '\n': html += "<br>\n"; break;
      case '\t': html += "&nbsp;&nbsp;&nbsp;&nbsp;"; break;
      case ' ': html += lastWasSpace ? "&nbsp;" : " "; break;
      default: html += c; break;
    }
    // Tabs and line ends count as spaces, so a following space becomes &nbsp;: "a  b" renders as
    // "a &nbsp;b".
    lastWasSpace = space || c == '\n' || c == '\t';
  }
}

void AppendRun(std::string& html, const TextRun& run, bool& lastWasSpace) {
  const int size = HtmlFontSize(run.points);
  if (size != kNormalHtmlSize) html += "<font size=" + std::to_string(size) + ">";
  if (run.bold) html += "<b>";
  if (run.italic) html += "<i>";
  if (run.underline) html += "<u>";
  AppendEscaped(html, run.text, lastWasSpace);
  // Tags close in the reverse order of opening, so they nest.
  if (run.underline) html += "</u>";
  if (run.italic) html += "</i>";
  if (run.bold) html += "</b>";
  if (size != kNormalHtmlSize) html += "</font>";
}

}  // namespace

int HtmlFontSize(double points) {
  // Zero, negative and NaN sizes fall back to normal.
  if (!(points > 0)) return kNormalHtmlSize;
  // 24 points gives log 2 / log 1.2 ≈ 3.8, rounded 4, so 7; 8 points gives about -2.2, so 1.
  const double steps = std::log(points / kDefaultTextPoints) / std::log(1.2);
  return std::clamp(kNormalHtmlSize + static_cast<int>(std::lround(steps)), 1, 7);
}

std::string RichTextToHtml(const RichDocument& doc) {
  std::string html = "<html><body>\n";
  for (const TextParagraph& paragraph : doc.paragraphs) {
    // Restarts as true per paragraph, so leading spaces stay visible.
    bool lastWasSpace = true;
    for (const TextRun& run : paragraph.runs) AppendRun(html, run, lastWasSpace);
    html += "<br>\n";
  }
  html += "</body></html>\n";
  return html;
}

}  // namespace velva::installer
