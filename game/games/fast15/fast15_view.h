// Fast 15's drawing entry points: the table (grid, stock, score lines and the
// card flights) and the help page.
#pragma once

#include "game/model/definitions.h"

namespace velva::game {

// Deals a new game (the shell's Start).
void Fast15New(GameState& state);
// Grid, stock backs, "Punkte" and "Highscore", then the flights; inside the 3D
// scene, changing nothing (the game's Prepare and Advance move the flights).
void Fast15Draw(GameState& state);
// The help page while screen is Help; its OK button (clicked last frame) closes it.
void Fast15Help(GameState& state);

}  // namespace velva::game
