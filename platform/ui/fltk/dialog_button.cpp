/*
 * A push button that Return presses while it has the focus, or while it is the default and Return
 * comes as a shortcut; the default also draws a frame over the toolkit's look. PressDefaultButton
 * searches nested groups for the first shown, enabled default and presses it the same way.
 */
#include "platform/ui/fltk/dialog_button.h"

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/fl_draw.H>

namespace velva::ui {

DialogButton::DialogButton(int x, int y, int w, int h, const char* label)
    : Fl_Button(x, y, w, h, label) {}

void DialogButton::SetDefault(bool isDefault) {
  if (default_ == isDefault) return;
  default_ = isDefault;
  redraw();
}

bool IsReturnKey(int key) { return key == FL_Enter || key == FL_KP_Enter; }

int DialogButton::handle(int event) {
  // The toolkit sends FL_SHORTCUT only after the focused widget declined the key, so a default
  // button takes Return only where the focus did not use it.
  const bool forMe = (event == FL_KEYBOARD && Fl::focus() == this) ||
                     (event == FL_SHORTCUT && default_);
  const bool modifiers = (Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_ALT | FL_META)) != 0;
  // Return with Shift, Ctrl, Alt or Meta falls through to the toolkit's own handling.
  if (forMe && IsReturnKey(Fl::event_key()) && !modifiers) {
    Press();
    return 1;
  }
  return Fl_Button::handle(event);
}

void DialogButton::Press() {
  simulate_key_action();
  do_callback();
}

bool PressDefaultButton(Fl_Group& group) {
  for (int i = 0; i < group.children(); ++i) {
    Fl_Widget* child = group.child(i);
    if (!child->visible() || !child->active()) continue;
    if (auto* button = dynamic_cast<DialogButton*>(child); button && button->IsDefault()) {
      button->Press();
      return true;
    }
    if (Fl_Group* inner = child->as_group(); inner && PressDefaultButton(*inner)) return true;
  }
  return false;
}

void DialogButton::draw() {
  Fl_Button::draw();
  if (!default_ || box() == FL_NO_BOX) return;
  fl_color(active_r() ? FL_FOREGROUND_COLOR : fl_inactive(FL_FOREGROUND_COLOR));
  fl_rect(x(), y(), w(), h());
}

}  // namespace velva::ui
