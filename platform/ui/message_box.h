// A modal message box with a title and an icon, shared by the programs.
#pragma once

#include <functional>
#include <string>
#include <vector>

class Fl_Window;

#include "platform/ui/display.h"  // DisplayAvailable, which the box asks first

namespace velva::ui {

enum class BoxIcon { Error, Warning, Information, Question };

// Shows a modal box with one button, "OK", and waits for it (Return, Escape
// and a close request answer it too). Without a display it shows nothing and
// returns false.
bool ShowMessageBox(const std::string& title, const std::string& text, BoxIcon icon);

// A modal question with its buttons in the order given (left to right). The
// default button has the focus and answers Return; Tab moves the focus and
// Return presses the focused button. Escape and a close request answer
// `escapeButton`; with none (-1) Escape does nothing, the window manager is
// asked for no close box and a close request that still comes answers -1.
// Returns the index of the pressed button, -1 when there is no display.
// `whenShown` (for tests) runs once the box is on the screen.
int AskQuestion(const std::string& title, const std::string& text, BoxIcon icon,
                const std::vector<std::string>& buttons, int defaultButton, int escapeButton,
                const std::function<void(Fl_Window&)>& whenShown = {});

// `text` made safe as an FLTK label: "@" (symbols) doubled, and for buttons
// "&" (shortcut marks) doubled too.
std::string LabelText(const std::string& text, bool button = false);

}  // namespace velva::ui
