// Input as the X server would deliver it to a window: button presses and
// releases and key presses, for the GUI tests of the real window.
#pragma once

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/keysym.h>

namespace velva::game::testing {

// A button event at (x, y) in window coordinates; the pointer goes there too.
inline void SendButton(Fl_Window* window, int type, int x, int y) {
  XEvent event{};
  event.xbutton.type = type;
  event.xbutton.display = fl_display;
  event.xbutton.window = fl_xid(window);
  event.xbutton.root = RootWindow(fl_display, fl_screen);
  event.xbutton.time = CurrentTime;
  event.xbutton.x = x, event.xbutton.y = y;
  event.xbutton.x_root = window->x() + x, event.xbutton.y_root = window->y() + y;
  event.xbutton.button = Button1;
  event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
  event.xbutton.same_screen = True;
  XSendEvent(fl_display, fl_xid(window), False,
             type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
  XWarpPointer(fl_display, 0, fl_xid(window), 0, 0, 0, 0, x, y);
  XFlush(fl_display);
}

// A key press of `keysym` with the modifier `state` (e.g. ControlMask).
inline void SendKey(Fl_Window* window, KeySym keysym, unsigned state = 0) {
  XEvent event{};
  event.xkey.type = KeyPress;
  event.xkey.display = fl_display;
  event.xkey.window = fl_xid(window);
  event.xkey.root = RootWindow(fl_display, fl_screen);
  event.xkey.keycode = XKeysymToKeycode(fl_display, keysym);
  event.xkey.state = state;
  event.xkey.same_screen = True;
  XSendEvent(fl_display, fl_xid(window), False, KeyPressMask, &event);
  XFlush(fl_display);
}

}  // namespace velva::game::testing
