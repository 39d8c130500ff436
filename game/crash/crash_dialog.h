// The error dialog window: error sign, the report in a read-only scrolling
// box, and the buttons "&End", "&Send email", "&Continue". It waits on the
// failing thread until the player decides (see dialog_logic.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "game/crash/dialog_logic.h"

namespace velva::game {

// The game window as the dialog's view knows it (the FLTK window for the FLTK
// view, an HWND for the Win32 view), without naming the toolkit here.
enum class MainWindowHandle : uintptr_t { NoWindow = 0 };

template <class Window>
MainWindowHandle MainWindowHandleOf(Window* window) {
  return static_cast<MainWindowHandle>(reinterpret_cast<uintptr_t>(window));
}

constexpr const char* kDialogTitle = "Velvadeck V0.15. [RunTime-Error]";

struct DialogContent {
  std::string programName;  // file name without folder
  std::string report;       // as BuildReport made it (CR LF line breaks)
  std::string mailLink;
};

// Shows the dialog above `mainWindow` (may be NoWindow; not owned) and waits.
// While it is open a close request of `mainWindow` means "End". `openMail`
// receives the link for "&Send email". Returns Continue or End; returns
// Continue at once, showing nothing, when no display can be opened.
DialogResult RunCrashDialog(const DialogContent& content, MainWindowHandle mainWindow,
                            const std::function<void(const std::string&)>& openMail);

}  // namespace velva::game
