// The connection to the display that every window of the programs uses:
// whether one can be reached at all, and the window-manager requests FLTK
// does not make itself.
#pragma once

class Fl_Window;

namespace velva::ui {

// True when a display can be used: FLTK has one open already, or one can be
// opened now (tried once, then remembered); the connection is then FLTK's.
// FLTK ends the process when it cannot reach a display, so ask before any
// window. Also keeps the toolkit from its preferences files
// (toolkit_options.h).
bool DisplayAvailable();

// The window class every window of this program carries from now on (the
// instance `name`, the class the same with a capital): a task bar ties the
// windows to the desktop entry whose StartupWMClass is `name`. Call it before
// the first window is shown.
void SetWindowClass(const char* name);

// Asks the window manager to keep the shown `window` above all others.
void KeepWindowAbove(Fl_Window& window);

}  // namespace velva::ui
