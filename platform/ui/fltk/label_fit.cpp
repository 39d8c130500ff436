#include "platform/ui/fltk/label_fit.h"

#include <FL/Fl.H>
#include <FL/Fl_Light_Button.H>
#include <FL/Fl_Widget.H>
#include <FL/fl_draw.H>

#include <algorithm>

namespace velva::ui {

namespace {

constexpr int kSideMargin = 3;  // what the toolkit leaves beside a left or right aligned label
constexpr int kButtonMargin = 1;  // inside a push button's frame: the label may meet its focus dots

bool Inside(const Fl_Widget& w) { return (w.align() & FL_ALIGN_INSIDE) != 0; }

bool Wraps(const Fl_Widget& w) { return (w.align() & FL_ALIGN_WRAP) != 0; }

}  // namespace

int LabelRoom(const Fl_Widget& widget) {
  const int frame = Fl::box_dx(widget.box());
  if (dynamic_cast<const Fl_Light_Button*>(&widget)) {
    // Frame, two pixels, the mark (as tall as the font), two pixels, the label.
    return widget.w() - (frame + 2 + widget.labelsize() + 2) - frame;
  }
  if (dynamic_cast<const Fl_Button*>(&widget)) {
    // The label of a push button must leave its focus dots free.
    return widget.w() - Fl::box_dw(widget.box()) - 2 * kButtonMargin;
  }
  if (!Inside(widget)) return 0;
  int room = widget.w() - Fl::box_dw(widget.box());
  if (widget.align() & (FL_ALIGN_LEFT | FL_ALIGN_RIGHT)) room -= 2 * kSideMargin;
  return room;
}

bool LabelFits(const Fl_Widget& widget) {
  const char* label = widget.label();
  if (!label || !*label || widget.labeltype() == FL_NO_LABEL) return true;
  const int room = LabelRoom(widget);
  if (room <= 0) return true;  // drawn outside: not the control's to fit
  fl_font(widget.labelfont(), widget.labelsize());
  int w = Wraps(widget) ? room : 0, h = 0;
  fl_measure(label, w, h);
  if (w > room) return false;
  return !Wraps(widget) || h <= widget.h() - Fl::box_dh(widget.box());
}

void FitLabel(Fl_Widget& widget, int minSize) {
  while (!LabelFits(widget) && widget.labelsize() > minSize) widget.labelsize(widget.labelsize() - 1);
}

void FitLabelsTogether(std::initializer_list<Fl_Widget*> widgets, int minSize) {
  Fl_Fontsize size = 0;
  for (Fl_Widget* w : widgets) {
    FitLabel(*w, minSize);
    size = size == 0 ? w->labelsize() : std::min(size, w->labelsize());
  }
  for (Fl_Widget* w : widgets) w->labelsize(size);
}

std::string LabelText(const std::string& text, bool button) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '@' || (button && c == '&')) out += c;
  }
  return out;
}

}  // namespace velva::ui
