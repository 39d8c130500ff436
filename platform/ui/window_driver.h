// What a test sees of one of our windows on the screen, whatever toolkit
// draws it: the window, and each control by the number the program gives it
// (its place, label and state). Input goes to the window as the system
// delivers it; the driver only says where to send it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velva::ui {

struct ScreenRect {
  int x = 0, y = 0, w = 0, h = 0;  // screen coordinates
  int CentreX() const { return x + w / 2; }
  int CentreY() const { return y + h / 2; }
};

struct ControlState {
  std::string label;        // as the user reads it
  ScreenRect rect;
  bool visible = false;     // shown, and everything around it shown too
  bool enabled = false;
  bool focused = false;     // has the keyboard focus
  bool checked = false;     // a check box or option that is set
  bool labelFits = true;    // the label fits its room in the control's font
};

class WindowDriver {
 public:
  virtual ~WindowDriver() = default;

  virtual std::string Title() const = 0;
  virtual ScreenRect Frame() const = 0;  // the window's inside
  virtual bool Shown() const = 0;
  // The system's handle: the X window (Window) under X, the HWND on Windows.
  virtual uintptr_t NativeWindow() const = 0;

  // The numbers of the window's controls that exist now, in creation order.
  virtual std::vector<int> Controls() const = 0;
  // One control; nothing when the window has no control `id`.
  virtual std::optional<ControlState> Control(int id) const = 0;

  // Handles the window's pending events for up to `seconds` (input sent
  // from the test reaches the window's controls this way).
  virtual void ProcessEvents(double seconds) = 0;
  // Takes the window off the screen as if it had been dismissed without an
  // answer (a test's time limit).
  virtual void Dismiss() = 0;
};

}  // namespace velva::ui
