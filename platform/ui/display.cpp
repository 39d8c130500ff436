#include "platform/ui/display.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include "platform/ui/toolkit_options.h"

namespace velva::ui {

bool DisplayAvailable() {
  UseBuiltInToolkitOptions();  // before any window reads one
  if (fl_display != nullptr) return true;
  static const bool opened = [] {
    // FLTK keeps this connection: closing it and letting FLTK open its own
    // could meet a server that resets after its last client left.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    fl_open_display(display);
    return true;
  }();
  return opened || fl_display != nullptr;
}

void SetWindowClass(const char* name) { Fl_Window::default_xclass(name); }

void KeepWindowAbove(Fl_Window& window) {
  if (fl_display == nullptr || !window.shown()) return;
  Atom state = XInternAtom(fl_display, "_NET_WM_STATE", False);
  Atom above = XInternAtom(fl_display, "_NET_WM_STATE_ABOVE", False);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = fl_xid(&window);
  event.xclient.message_type = state;
  event.xclient.format = 32;
  event.xclient.data.l[0] = 1;  // add
  event.xclient.data.l[1] = static_cast<long>(above);
  event.xclient.data.l[3] = 1;  // sent by a normal application
  XSendEvent(fl_display, RootWindow(fl_display, fl_screen), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(fl_display);
}

}  // namespace velva::ui
