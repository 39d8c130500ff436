#include "message_box.h"

#include <FL/Fl.H>
#include <FL/fl_ask.H>
#include <FL/x.H>

namespace velva::ui {

bool DisplayAvailable() {
  static const bool available = [] {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    // FLTK keeps this connection: closing it and letting FLTK open its own
    // could meet a server that resets after its last client left.
    fl_open_display(display);
    return true;
  }();
  return available;
}

bool ShowMessageBox(const std::string& title, const std::string& text, BoxIcon icon) {
  if (!DisplayAvailable()) return false;
  fl_message_title(title.c_str());
  if (icon == BoxIcon::Information) {
    fl_message("%s", text.c_str());
  } else {
    fl_alert("%s", text.c_str());
  }
  return true;
}

}  // namespace velva::ui
