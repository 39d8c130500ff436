// Concentration's drawing entry points: the cards, score lines, turns and
// flights, the animation step after drawing; and the help entry point, which
// has no page to show.
#pragma once

#include "game/model/definitions.h"

namespace velva::game {

// Cards face up or as backs, the pile of matched cards at (10, 500), the
// turning cards, "Punkte" and "Highscore", then the flights; inside the 3D
// scene, changing nothing.
void ConcentrationDraw(GameState& state);
// After drawing: turns take their step, flights that have arrived land.
void ConcentrationAdvance(GameState& state);
// The game has no help page: back to play at once, with "OK" kept out of sight.
void ConcentrationHelp(GameState& state);

}  // namespace velva::game
