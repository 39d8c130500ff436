// Pyramid HiLo's drawing entry points: the table with its texts and running
// animations, and the help page.
#pragma once

#include "game/model/definitions.h"

namespace velva::game {

// Pyramid (face up when free, else backs), stock backs, waste top, texts, then
// the flights and turns. Recomputes the free cards once the last flight landed.
void HiLoDraw(GameState& state);
// The help page over the table while screen is Help; its OK button closes it.
void HiLoHelp(GameState& state);

}  // namespace velva::game
