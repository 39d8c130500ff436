// Real input for a window seen through its test driver: the driver says where
// a control is, the system delivers the click or the key to the window (the X
// server under X, the window's message queue on Windows, as a user's input
// arrives there).
#pragma once

#include <gtest/gtest.h>  // before the X headers, whose macros it would meet

#include <initializer_list>
#include <string>

#include "platform/ui/display.h"
#include "platform/ui/window_driver.h"

namespace velva::testing {

enum class Key { Return, KeypadEnter, Tab, Escape, Space, Home, End, Up, Down, Left, Right, PageUp, PageDown };

inline std::string KeyName(Key key) {
  static const char* const kNames[] = {"Return", "KP_Enter", "Tab", "Escape", "space", "Home", "End",
                                       "Up", "Down", "Left", "Right", "Page_Up", "Page_Down"};
  return kNames[int(key)];
}

}  // namespace velva::testing

#ifdef _WIN32
#include "tests/support/win32_window_input.h"
#else
#include "tests/support/x_window_input.h"
#endif

namespace velva::testing {

// The control's state; fails the test (and returns a blank state) when the
// window has no such control.
inline ui::ControlState ControlOf(const ui::WindowDriver& driver, int id) {
  auto control = driver.Control(id);
  EXPECT_TRUE(control.has_value()) << "no control " << id << " in \"" << driver.Title() << "\"";
  return control.value_or(ui::ControlState{});
}

// A click at (x, y) inside the window (its own coordinates).
inline void ClickAt(ui::WindowDriver& driver, int x, int y) {
  SystemClick(driver, x, y);
  driver.ProcessEvents(0);
}

// A click on the middle of control `id`.
inline void ClickControl(ui::WindowDriver& driver, int id) {
  const ui::ControlState c = ControlOf(driver, id);
  const ui::ScreenRect frame = driver.Frame();
  ClickAt(driver, c.rect.CentreX() - frame.x, c.rect.CentreY() - frame.y);
}

// The keys, one after the other, each handled before the next; to the
// control with the keyboard focus.
inline void PressKeys(ui::WindowDriver& driver, std::initializer_list<Key> keys, bool shift = false) {
  for (Key k : keys) {
    SystemKey(driver, k, shift);
    driver.ProcessEvents(0);
  }
}

// Plain ASCII text typed into the control with the keyboard focus (lower-case
// letters, digits, "/", ".", "-": keys without Shift everywhere).
inline void TypeText(ui::WindowDriver& driver, const std::string& text) {
  SystemType(driver, text);
  driver.ProcessEvents(0);
}

// The close request a close box (or the window menu's Close) sends.
inline void SendClose(ui::WindowDriver& driver) {
  SystemClose(driver);
  driver.ProcessEvents(0);
}

// Handles events until `done()` or `seconds` have passed; whether it is done.
template <typename Done>
bool ProcessUntil(ui::WindowDriver& driver, Done done, double seconds = 2.0) {
  for (int i = 0; i < int(seconds / 0.02) && !done(); ++i) driver.ProcessEvents(0.02);
  return done();
}

}  // namespace velva::testing
