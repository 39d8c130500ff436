// Pyramid HiLo: free pyramid cards go onto the waste one rank up or down; the
// module record the shell registers.
#pragma once

#include "game/model/game_module.h"

namespace velva::game {

// Registry name "Pyramid HiLo"; lives for the whole run.
const GameModule& PyramidHiLoGame();

}  // namespace velva::game
