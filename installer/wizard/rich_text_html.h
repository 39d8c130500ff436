// The installer's text documents as the HTML subset that FLTK's help viewer
// draws: bold, italic, underline and font sizes kept, everything else escaped.
#pragma once

#include <string>

#include "installer/wizard/rich_text.h"

namespace velva::installer {

// The viewer's relative size step (1..7, 3 = normal) nearest to `points`,
// with kDefaultTextPoints as the normal size and 1.2 as the ratio per step.
int HtmlFontSize(double points);

// One line per paragraph ending in <br> (an empty paragraph is a blank line);
// "\n" inside a run becomes <br>, a tab four non-breaking spaces, repeated and
// leading spaces non-breaking ones; <, >, & and " are escaped. Sizes other
// than normal get <font size=N>. The result owns no state; UTF-8 text.
std::string RichTextToHtml(const RichDocument& doc);

}  // namespace velva::installer
