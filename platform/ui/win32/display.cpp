#include "platform/ui/display.h"

#include <string>

#include <windows.h>

namespace velva::ui {

namespace {

std::string& WindowClassName() {
  static std::string name;
  return name;
}

}  // namespace

// Windows can be shown when this process runs on an interactive window
// station (not in a service's invisible one).
bool DisplayAvailable() {
  static const bool interactive = [] {
    HWINSTA station = GetProcessWindowStation();
    USEROBJECTFLAGS flags{};
    if (station == nullptr ||
        !GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, nullptr))
      return GetDesktopWindow() != nullptr;
    return (flags.dwFlags & WSF_VISIBLE) != 0;
  }();
  return interactive;
}

// Each view registers its window class under its own name; the name asked
// for here is kept for them.
void SetWindowClass(const char* name) { WindowClassName() = name ? name : ""; }

// Input reaches windows through messages here; there is no connection object.
void* NativeDisplay() { return nullptr; }

}  // namespace velva::ui
