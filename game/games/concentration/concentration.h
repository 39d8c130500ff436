// The game "Concentration": twenty pairs face down in eight columns and five
// rows, turned over two at a time. The module record the shell registers.
#pragma once

#include <string>

#include "game/model/game_module.h"

namespace velva::game {

// Registry name "Concentration"; lives for the whole run.
const GameModule& ConcentrationGame();

// `"piles":{"slots":[40 cards, each with its "value"]},"turned":[slot, ...]`.
std::string ConcentrationDescribe(const GameState& state);

}  // namespace velva::game
