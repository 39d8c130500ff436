// The connection to the display that every window of the programs uses:
// whether one can be reached at all, and the class the windows carry.
#pragma once

#include <cstdint>

namespace velva::ui {

// The system's handle of a shown window (the X window under X, the HWND on
// Windows); 0 for none. Windows placed over another one take it as parent.
using WindowHandle = uintptr_t;

// True when a display can be used: the toolkit has one open already, or one
// can be opened now (tried once, then remembered); the connection is then
// the toolkit's. Without a display the toolkit would end the process, so ask
// before any window. Also keeps the toolkit from its preferences files
// (toolkit_options.h).
bool DisplayAvailable();

// The window class every window of this program carries from now on (the
// instance `name`, the class the same with a capital): a task bar ties the
// windows to the desktop entry whose StartupWMClass is `name`. Call it before
// the first window is shown.
void SetWindowClass(const char* name);

// The system's connection the windows use (the X Display* under X); null
// before DisplayAvailable() succeeded and on systems without one. For tests
// that send input as the system would.
void* NativeDisplay();

}  // namespace velva::ui
