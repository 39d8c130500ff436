// Pyramid 13: free cards that add up to 13 leave the pyramid, the stock or the
// waste. The module record the shell registers.
#pragma once

#include "game/model/game_module.h"

namespace velva::game {

// Registry name "Pyramid 13"; lives for the whole run.
const GameModule& Pyramid13Game();

}  // namespace velva::game
