// Message boxes a game may show (a title, a text and one OK button). The host
// installs its message box at start-up; until then a message goes nowhere.
#pragma once

#include <functional>
#include <string>

namespace velva::game {

using GameMessageSink = std::function<void(const std::string& title, const std::string& text)>;

void SetGameMessageSink(GameMessageSink sink);  // empty: messages are dropped
void ShowGameMessage(const std::string& title, const std::string& text);

}  // namespace velva::game
