// Window input as the X server delivers it (see window_input.h), and the
// X-only reads some tests make (window-manager hints).
#pragma once

#include "tests/support/x_clicks.h"

namespace velva::testing {

inline Display* XDisplay() { return static_cast<Display*>(ui::NativeDisplay()); }

inline Window XWindowOf(const ui::WindowDriver& driver) { return Window(driver.NativeWindow()); }

inline KeySym KeySymOf(Key key) {
  static const KeySym kSyms[] = {XK_Return, XK_KP_Enter, XK_Tab,   XK_Escape, XK_space,   XK_Home,     XK_End,
                                 XK_Up,     XK_Down,     XK_Left,  XK_Right,  XK_Page_Up, XK_Page_Down};
  return kSyms[int(key)];
}

inline void SystemClick(ui::WindowDriver& driver, int x, int y) { Click(XDisplay(), XWindowOf(driver), x, y); }

inline void SystemKey(ui::WindowDriver& driver, Key key, bool shift) {
  PressKey(XDisplay(), XWindowOf(driver), KeySymOf(key), shift);
}

// Characters typed on an unshifted key each (lower-case letters, digits, "/", ".", "-").
inline void SystemType(ui::WindowDriver& driver, const std::string& text) {
  for (char c : text) PressKey(XDisplay(), XWindowOf(driver), KeySym(static_cast<unsigned char>(c)));
}

inline void SystemClose(ui::WindowDriver& driver) { SendCloseRequest(XDisplay(), XWindowOf(driver)); }

// Whether the window lets the window manager give it a close box.
inline bool HasCloseBox(const ui::WindowDriver& driver) {
  return !AsksForNoCloseBox(MotifHints(XDisplay(), XWindowOf(driver)));
}

// The X key symbols, for the tests that still name them.
inline void PressKeys(ui::WindowDriver& driver, std::initializer_list<KeySym> keys, bool shift = false) {
  for (KeySym k : keys) {
    PressKey(XDisplay(), XWindowOf(driver), k, shift);
    driver.ProcessEvents(0);
  }
}

}  // namespace velva::testing
