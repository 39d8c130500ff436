/*
 * Feeds a RichDocument to the FLTK help view as HTML, recording first whether it has visible text.
 */
#include "installer/wizard/rich_text_view.h"

#include <FL/Enumerations.H>

#include "installer/wizard/rich_text_html.h"

namespace velva::installer {

RichTextView::RichTextView(int x, int y, int w, int h) : Fl_Help_View(x, y, w, h) {
  box(FL_DOWN_BOX);
  color(FL_WHITE, FL_SELECTION_COLOR);
  textfont(FL_HELVETICA);
  textsize(12);
  // Starts blank; hasText_ stays false until a document is set.
  value("");
}

void RichTextView::SetDocument(const RichDocument& doc) {
  hasText_ = HasVisibleText(doc);
  value(RichTextToHtml(doc).c_str());
  topline(0);
}

bool RichTextView::LoadFile(const std::string& path) {
  SetDocument(LoadRichTextFile(path));
  return hasText_;
}

}  // namespace velva::installer
