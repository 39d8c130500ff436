// FLTK glue shared by the programs: whether a display can be reached and a
// modal message box with a title and an icon.
#pragma once

#include <functional>
#include <string>
#include <vector>

class Fl_Window;

namespace velva::ui {

enum class BoxIcon { Error, Warning, Information, Question };

// True when an X display can be opened (checked once, then remembered); the
// connection is then FLTK's. FLTK ends the process when it cannot reach a
// display, so ask before any window.
bool DisplayAvailable();

// Shows a modal box with an OK button and waits for it. Without a display it
// shows nothing and returns false.
bool ShowMessageBox(const std::string& title, const std::string& text, BoxIcon icon);

// A modal question with its buttons in the order given (left to right);
// `defaultButton` has the focus and answers Enter. Returns the index of the
// pressed button, -1 when the box was closed (close box, Escape) or there is
// no display. `whenShown` (for tests) runs once the box is on the screen.
int AskQuestion(const std::string& title, const std::string& text, BoxIcon icon,
                const std::vector<std::string>& buttons, int defaultButton,
                const std::function<void(Fl_Window&)>& whenShown = {});

// `text` made safe as an FLTK label: "@" (symbols) doubled, and for buttons
// "&" (shortcut marks) doubled too.
std::string LabelText(const std::string& text, bool button = false);

}  // namespace velva::ui
