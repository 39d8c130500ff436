// Pyramid 13's entry points as the shell calls them: the new game (rules plus
// the score panel picture), the table drawing and the help page.
#pragma once

#include "game/model/definitions.h"

namespace velva::game {

// Deals a new game and makes the score panel picture the first time.
void PyramidNew(GameState& state);
// Draws pyramid, stock, waste, removed pile, panels and texts, then the flying
// cards. Inside the 3D scene; changes nothing.
void PyramidDraw(GameState& state);
// The help page over the table while screen is Help; its OK button closes it.
void PyramidHelp(GameState& state);
// Makes the score panel picture unless it exists.
void CreatePyramidScorePanel();

}  // namespace velva::game
