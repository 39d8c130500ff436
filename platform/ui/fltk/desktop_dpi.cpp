#include "platform/ui/desktop_dpi.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xresource.h>

#include <charconv>
#include <cstring>
#include <string>

#include "platform/ui/message_box.h"

namespace velva::ui {

namespace {

// The RESOURCE_MANAGER property of the root window as it is now (the copy
// Xlib keeps from the time the display was opened may be older).
std::string RootResources() {
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const long maxLongs = 1 << 20;  // 4 MiB: far more than any resource database
  if (XGetWindowProperty(fl_display, RootWindow(fl_display, fl_screen), XA_RESOURCE_MANAGER, 0,
                         maxLongs, False, XA_STRING, &type, &format, &items, &after,
                         &data) != Success) {
    return "";
  }
  std::string text;
  if (data && type == XA_STRING && format == 8) text.assign(reinterpret_cast<char*>(data), items);
  if (data) XFree(data);
  return text;
}

// The number a resource value starts with (blanks before it skipped), in any locale.
double NumberAt(const char* text, size_t size) {
  const char* end = text + size;
  while (text < end && (*text == ' ' || *text == '\t')) ++text;
  double value = 0;
  const auto [stop, error] = std::from_chars(text, end, value);
  return error == std::errc() && stop != text && value > 0 && value < 100000 ? value : 0;
}

}  // namespace

double XftDpi() {
  if (!DisplayAvailable()) return 0;
  const std::string resources = RootResources();
  if (resources.empty()) return 0;
  XrmInitialize();
  XrmDatabase database = XrmGetStringDatabase(resources.c_str());
  if (!database) return 0;
  char* type = nullptr;
  XrmValue value{};
  double dpi = 0;
  if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
    dpi = NumberAt(value.addr, std::strlen(value.addr));
  }
  XrmDestroyDatabase(database);
  return dpi;
}

}  // namespace velva::ui
