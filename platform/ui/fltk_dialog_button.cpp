/*
 * DialogButton is an Fl_Button that answers Return when it has the focus, or as the default button
 * when the focused widget left the key unused. It draws a frame around itself while it is the
 * default.
 */
#include "platform/ui/fltk_dialog_button.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

namespace velva::ui {

DialogButton::DialogButton(int x, int y, int w, int h, const char* label)
    : Fl_Button(x, y, w, h, label) {}

void DialogButton::SetDefault(bool isDefault) {
  // An unchanged state skips the redraw.
  if (default_ == isDefault) return;
  default_ = isDefault;
  redraw();
}

bool IsReturnKey(int key) { return key == FL_Enter || key == FL_KP_Enter; }

int DialogButton::handle(int event) {
  // FL_KEYBOARD reaches the focused widget first; only a key it leaves unused comes back as
  // FL_SHORTCUT, so a focused button answers Return before the default one does.
  const bool forMe = (event == FL_KEYBOARD && Fl::focus() == this) ||
                     (event == FL_SHORTCUT && default_);
  // Return with a modifier falls through to Fl_Button's own handling.
  const bool modifiers = (Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_ALT | FL_META)) != 0;
  if (forMe && IsReturnKey(Fl::event_key()) && !modifiers) {
    // Shows the press before the callback runs.
    simulate_key_action();
    do_callback();
    return 1;
  }
  return Fl_Button::handle(event);
}

void DialogButton::draw() {
  Fl_Button::draw();
  if (!default_ || box() == FL_NO_BOX) return;
  // The frame is greyed along with an inactive button.
  fl_color(active_r() ? FL_FOREGROUND_COLOR : fl_inactive(FL_FOREGROUND_COLOR));
  fl_rect(x(), y(), w(), h());
}

}  // namespace velva::ui
