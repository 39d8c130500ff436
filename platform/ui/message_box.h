// A modal message box with a title and an icon, shared by the programs.
#pragma once

#include <string>

#include "platform/ui/display.h"  // DisplayAvailable, which the box asks first

namespace velva::ui {

enum class BoxIcon { Error, Warning, Information };

// Shows a modal box with an OK button and waits for it. Without a display it
// shows nothing and returns false.
bool ShowMessageBox(const std::string& title, const std::string& text, BoxIcon icon);

}  // namespace velva::ui
