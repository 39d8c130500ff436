// The test driver of an FLTK window: the window's controls are registered
// under the program's numbers and read back in toolkit-free terms.
#pragma once

#include <map>

#include "platform/ui/window_driver.h"

class Fl_Widget;
class Fl_Window;

namespace velva::ui {

class FltkWindowDriver : public WindowDriver {
 public:
  explicit FltkWindowDriver(Fl_Window* window = nullptr) : window_(window) {}

  void SetWindow(Fl_Window* window) { window_ = window; }
  // Registers `widget` as control `id` (again when the window rebuilt it);
  // null forgets it.
  void Set(int id, Fl_Widget* widget);
  Fl_Widget* Widget(int id) const;
  Fl_Window* Window() const { return window_; }

  std::string Title() const override;
  ScreenRect Frame() const override;
  bool Shown() const override;
  uintptr_t NativeWindow() const override;
  std::vector<int> Controls() const override;
  std::optional<ControlState> Control(int id) const override;
  void ProcessEvents(double seconds) override;
  void Dismiss() override;

 private:
  Fl_Window* window_;
  std::map<int, Fl_Widget*> widgets_;
  std::vector<int> order_;
};

// A label as the user reads it: the toolkit's doubled "@" and "&" single
// again, a lone "&" (a shortcut mark) gone.
std::string ReadableLabel(const char* label);

}  // namespace velva::ui
