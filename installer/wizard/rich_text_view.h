// The wizard's read-only text viewer for the licence and readme pages: shows
// a RichDocument wrapped at its width on white, with emphasis and sizes kept,
// and scrolls when the text is taller than the view.
#pragma once

#include <FL/Fl_Help_View.H>

#include <string>

#include "installer/wizard/rich_text.h"

namespace velva::installer {

class RichTextView : public Fl_Help_View {
 public:
  // Position and size in pixels of the enclosing window or group, like any widget.
  RichTextView(int x, int y, int w, int h);

  // Shows `doc` (copied into the viewer's HTML), scrolled to the top.
  void SetDocument(const RichDocument& doc);

  // Loads the file as LoadRichTextFile does (RTF by its extension, else plain
  // text) and shows it. A missing or unreadable file leaves the view empty.
  // Returns HasText().
  bool LoadFile(const std::string& path);

  // True when the shown document has visible text; the wizard skips the page otherwise.
  bool HasText() const { return hasText_; }

 private:
  bool hasText_ = false;
};

}  // namespace velva::installer
