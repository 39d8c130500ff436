// FLTK glue shared by the programs: whether a display can be reached and a
// modal message box with a title and an icon.
#pragma once

#include <string>

namespace velva::ui {

enum class BoxIcon { Error, Warning, Information };

// True when an X display can be opened (checked once, then remembered); the
// connection is then FLTK's. FLTK ends the process when it cannot reach a
// display, so ask before any window.
bool DisplayAvailable();

// Shows a modal box with an OK button and waits for it. Without a display it
// shows nothing and returns false.
bool ShowMessageBox(const std::string& title, const std::string& text, BoxIcon icon);

}  // namespace velva::ui
