// The push button of our windows and boxes. Return presses it while it has
// the keyboard focus; the window's default button also takes Return when the
// focus is on something that does not use the key (a text field, an option),
// and wears a dark frame. Space presses a focused button too (the toolkit's
// own rule), Tab moves the focus between controls.
#pragma once

#include <FL/Fl_Button.H>

class Fl_Group;

namespace velva::ui {

class DialogButton : public Fl_Button {
 public:
  DialogButton(int x, int y, int w, int h, const char* label = nullptr);

  void SetDefault(bool isDefault);
  bool IsDefault() const { return default_; }
  // Pressed from the keyboard: shown down for a moment, then its callback.
  void Press();

  int handle(int event) override;

 protected:
  void draw() override;

 private:
  bool default_ = false;
};

// True for the keys that press a focused or default button.
bool IsReturnKey(int key);

// Presses the default button inside `group` that is shown and enabled; false
// when there is none. For windows whose panels are groups: the toolkit's
// groups would otherwise take Return to move the focus on.
bool PressDefaultButton(Fl_Group& group);

}  // namespace velva::ui
