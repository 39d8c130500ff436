// Real input for a window seen through its test driver: the driver says where
// a control is, the X server delivers the click or the key to the window.
#pragma once

#include <gtest/gtest.h>  // before the X headers, whose macros it would meet

#include "platform/ui/display.h"
#include "platform/ui/window_driver.h"
#include "tests/support/x_clicks.h"

namespace velva::testing {

inline Display* XDisplay() { return static_cast<Display*>(ui::NativeDisplay()); }

inline Window XWindowOf(const ui::WindowDriver& driver) { return Window(driver.NativeWindow()); }

// The control's state; fails the test (and returns a blank state) when the
// window has no such control.
inline ui::ControlState ControlOf(const ui::WindowDriver& driver, int id) {
  auto control = driver.Control(id);
  EXPECT_TRUE(control.has_value()) << "no control " << id << " in \"" << driver.Title() << "\"";
  return control.value_or(ui::ControlState{});
}

// A click at (x, y) inside the window (its own coordinates).
inline void ClickAt(ui::WindowDriver& driver, int x, int y) {
  Click(XDisplay(), XWindowOf(driver), x, y);
  driver.ProcessEvents(0);
}

// A click on the middle of control `id`.
inline void ClickControl(ui::WindowDriver& driver, int id) {
  const ui::ControlState c = ControlOf(driver, id);
  const ui::ScreenRect frame = driver.Frame();
  ClickAt(driver, c.rect.CentreX() - frame.x, c.rect.CentreY() - frame.y);
}

// The keys, one after the other, each handled before the next.
inline void PressKeys(ui::WindowDriver& driver, std::initializer_list<KeySym> keys, bool shift = false) {
  for (KeySym k : keys) {
    PressKey(XDisplay(), XWindowOf(driver), k, shift);
    driver.ProcessEvents(0);
  }
}

inline void SendClose(ui::WindowDriver& driver) {
  SendCloseRequest(XDisplay(), XWindowOf(driver));
  driver.ProcessEvents(0);
}

// Handles events until `done()` or `seconds` have passed; whether it is done.
template <typename Done>
bool ProcessUntil(ui::WindowDriver& driver, Done done, double seconds = 2.0) {
  for (int i = 0; i < int(seconds / 0.02) && !done(); ++i) driver.ProcessEvents(0.02);
  return done();
}

}  // namespace velva::testing
