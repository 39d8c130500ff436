// The wizard's read-only text viewer for the licence and readme pages: shows
// a RichDocument on white, wrapped at its width (never scrolled sideways),
// with emphasis, sizes, blank lines and alignment kept. Only the lines in
// sight are laid out and drawn, at the viewer's own 64-bit scroll position,
// so a text of any length stays readable; the rest is laid out while the
// program waits for input. Scrolls by its bar, the mouse wheel, and (when it
// has the focus) the arrow, page, Home and End keys.
#pragma once

#include <FL/Fl_Group.H>

#include <cstdint>
#include <memory>
#include <string>

#include "installer/wizard/rich_text.h"

class Fl_Scrollbar;

namespace velva::installer {

class RichTextLayout;
class FltkTextMetrics;

class RichTextView : public Fl_Group {
 public:
  // Position and size in pixels of the enclosing window or group, like any widget.
  RichTextView(int x, int y, int w, int h);
  ~RichTextView() override;

  // Shows `doc`, scrolled to the top.
  void SetDocument(RichDocument doc);

  // Loads the file as LoadRichTextFile does (RTF by its extension, else plain
  // text) and shows it. A missing or unreadable file leaves the view empty.
  // Returns HasText().
  bool LoadFile(const std::string& path);

  // True when the shown document has visible text; the wizard skips the page otherwise.
  bool HasText() const { return hasText_; }

  const RichDocument& Document() const { return doc_; }

  // The scroll position: pixels of text above the view.
  int64_t ScrollTop() const { return top_; }
  // The height of the whole text once it is laid out (an estimate before).
  int64_t ContentHeight() const;

  void draw() override;
  int handle(int event) override;
  void resize(int x, int y, int w, int h) override;

 private:
  int TextX() const;
  int TextY() const;
  int TextW() const;
  int TextH() const;
  void ScrollTo(int64_t top);
  void UpdateBar();
  void NewLayout();
  bool ScrollKey(int key);
  static void LayOutLater(void* view);
  static void BarMoved(Fl_Widget* bar, void* view);

  RichDocument doc_;
  std::unique_ptr<FltkTextMetrics> metrics_;
  std::unique_ptr<RichTextLayout> layout_;
  Fl_Scrollbar* bar_ = nullptr;
  int64_t top_ = 0;
  bool hasText_ = false;
};

}  // namespace velva::installer
