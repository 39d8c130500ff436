// The game "Fast15" (Schnelle 15): cards adding up to 15 leave a 4 x 4 grid and
// are replaced from the stock. The module record the shell registers.
#pragma once

#include <string>

#include "game/model/game_module.h"

namespace velva::game {

// Registry name "Fast15"; lives for the whole run.
const GameModule& Fast15Game();

// `"piles":{"grid":[16 cards],"stock":[stock cards, top last]}` for the state line.
std::string Fast15Describe(const GameState& state);

}  // namespace velva::game
