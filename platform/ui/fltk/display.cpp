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

void* NativeDisplay() { return fl_display; }

}  // namespace velva::ui
