// The test driver of a Win32 window: the window's controls are registered
// under the program's numbers (usually their control ids) and read back in
// toolkit-free terms.
#pragma once

#include <windows.h>

#include <map>
#include <vector>

#include "platform/ui/window_driver.h"

namespace velva::ui {

class Win32WindowDriver : public WindowDriver {
 public:
  explicit Win32WindowDriver(HWND window = nullptr) : window_(window) {}

  void SetWindow(HWND window) { window_ = window; }
  HWND Window() const { return window_; }
  // Registers `control` as control `id` (again when the window rebuilt it);
  // null forgets it.
  void Set(int id, HWND control);
  HWND Control32(int id) const;

  std::string Title() const override;
  ScreenRect Frame() const override;
  bool Shown() const override;
  uintptr_t NativeWindow() const override;
  std::vector<int> Controls() const override;
  std::optional<ControlState> Control(int id) const override;
  void ProcessEvents(double seconds) override;
  void Dismiss() override;

 private:
  HWND window_;
  std::map<int, HWND> controls_;
  std::vector<int> order_;
};

// The text of a window or control as the user reads it: a lone "&" (a
// keyboard mark) gone, "&&" a single "&".
std::string ReadableText(HWND window);

// Whether `text` fits the control's client area in the control's own font
// (with the room a push button or check box keeps for its frame or box).
bool TextFits(HWND control);

// Handles this thread's pending messages, the dialog keys (Tab, Return,
// Escape) of the window each one is for included, for up to `seconds`.
void PumpMessages(double seconds);

}  // namespace velva::ui
