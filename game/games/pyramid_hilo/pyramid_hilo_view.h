// Pyramid HiLo's frame entry points around the drawing: the animation steps
// before and after it, the table with its texts and running animations, and
// the help page.
#pragma once

#include "game/model/definitions.h"

namespace velva::game {

// Before drawing: the free cards are recomputed once the last flight has
// landed, and the next dealt card takes off when none flies.
void HiLoPrepare(GameState& state);
// Pyramid (face up when free, else backs), stock backs, waste top, texts, then
// the flights and turns. Changes nothing.
void HiLoDraw(GameState& state);
// After drawing: flights that have arrived land, turns take their step.
void HiLoAdvance(GameState& state);
// The help page over the table while screen is Help; its OK button closes it.
void HiLoHelp(GameState& state);

}  // namespace velva::game
