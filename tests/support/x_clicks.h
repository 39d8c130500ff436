// Pointer clicks and key presses as the X server delivers them, sent to a
// window of this or another process: the pointer is warped to the spot, then
// a press and a release of button 1 (or the key) reach the window.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <string>
#include <vector>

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

// A press and a release of the key `keysym` (with Shift when `shift`) as the
// X server delivers them to the window.
inline void PressKey(Display* display, Window window, KeySym keysym, bool shift = false) {
  for (int type : {KeyPress, KeyRelease}) {
    XEvent event{};
    event.xkey.type = type;
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.time = CurrentTime;
    event.xkey.keycode = XKeysymToKeycode(display, keysym);
    event.xkey.state = shift ? ShiftMask : 0;
    event.xkey.same_screen = True;
    XSendEvent(display, window, False, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
  }
  XFlush(display);
}

// The window manager's close request (WM_DELETE_WINDOW), as a close box sends it.
inline void SendCloseRequest(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

// The window's Motif window-manager hints (flags, functions, decorations, ...);
// empty when it has none.
inline std::vector<long> MotifHints(Display* display, Window window) {
  Atom atom = XInternAtom(display, "_MOTIF_WM_HINTS", False), type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<long> hints;
  if (XGetWindowProperty(display, window, atom, 0, 5, False, AnyPropertyType, &type, &format, &count,
                         &after, &data) == Success && data && format == 32) {
    const long* values = reinterpret_cast<const long*>(data);
    hints.assign(values, values + count);
  }
  if (data) XFree(data);
  return hints;
}

// True when the hints ask for no close box and no window menu: functions
// given without "all" and without close, decorations given without menu.
inline bool AsksForNoCloseBox(const std::vector<long>& hints) {
  constexpr long kFunctions = 1, kDecorations = 2, kAll = 1, kClose = 32, kMenu = 16;
  return hints.size() >= 3 && (hints[0] & kFunctions) && !(hints[1] & (kAll | kClose)) &&
         (hints[0] & kDecorations) && !(hints[2] & (kAll | kMenu));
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
