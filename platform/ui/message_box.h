// A modal message box with a title and an icon, shared by the programs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/display.h"  // DisplayAvailable, which the box asks first
#include "platform/ui/window_driver.h"

namespace velva::ui {

enum class BoxIcon { Error, Warning, Information, Question };

// Shows a modal box with one button, "OK", and waits for it (Return, Escape
// and a close request answer it too). Without a display it shows nothing and
// returns false. `whenShown` (for tests) runs once the box is on the screen.
bool ShowMessageBox(const std::string& title, const std::string& text, BoxIcon icon,
                    const std::function<void(WindowDriver&)>& whenShown = {});

// A modal question with its buttons in the order given (left to right). The
// default button has the focus and answers Return; Tab moves the focus and
// Return presses the focused button. Escape and a close request answer
// `escapeButton`; with none (-1) Escape does nothing, the window manager is
// asked for no close box and a close request that still comes answers -1.
// Returns the index of the pressed button, -1 when there is no display.
// `whenShown` (for tests) runs once the box is on the screen; the box's
// buttons are its controls 0, 1, ... in the order given.
int AskQuestion(const std::string& title, const std::string& text, BoxIcon icon,
                const std::vector<std::string>& buttons, int defaultButton, int escapeButton,
                const std::function<void(WindowDriver&)>& whenShown = {});

// For tests: `observer` runs once each box is on the screen (before the
// box's own `whenShown`); an empty function ends it.
void WatchMessageBoxes(std::function<void(WindowDriver&)> observer);

}  // namespace velva::ui
