// Pointer clicks and key presses as the X server delivers them, sent to a
// window of this or another process: the pointer is warped to the spot, then
// a press and a release of button 1 (or the key) reach the window.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <string>

namespace velva::testing {

inline void SendButton(Display* display, Window window, int type, int x, int y) {
  XEvent event{};
  event.xbutton.type = type;
  event.xbutton.display = display;
  event.xbutton.window = window;
  event.xbutton.root = DefaultRootWindow(display);
  event.xbutton.time = CurrentTime;
  event.xbutton.x = x;
  event.xbutton.y = y;
  int rootX = 0, rootY = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, event.xbutton.root, x, y, &rootX, &rootY, &child);
  event.xbutton.x_root = rootX;
  event.xbutton.y_root = rootY;
  event.xbutton.button = Button1;
  event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
  event.xbutton.same_screen = True;
  XWarpPointer(display, 0, window, 0, 0, 0, 0, x, y);
  XSendEvent(display, window, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask,
             &event);
  XFlush(display);
}

// A click at (x, y) in the window's coordinates.
inline void Click(Display* display, Window window, int x, int y) {
  SendButton(display, window, ButtonPress, x, y);
  SendButton(display, window, ButtonRelease, x, y);
}

inline int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// The top-level window whose name is `name` (a direct child of the root, as
// under a server without window manager); 0 when there is none. Windows that
// vanish while the list is read are no error.
inline Window FindWindowNamed(Display* display, const std::string& name) {
  XSetErrorHandler(IgnoreXErrors);
  Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    char* title = nullptr;
    if (XFetchName(display, children[i], &title) && title) {
      XWindowAttributes a{};
      if (name == title && XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable)
        found = children[i];
      XFree(title);
    }
  }
  if (children) XFree(children);
  return found;
}

}  // namespace velva::testing
