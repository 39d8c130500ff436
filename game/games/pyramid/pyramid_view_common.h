// Drawing pieces both pyramid games share: the score and highscore lines, the
// score panel picture and the mark of an empty place.
#pragma once

#include <cstdint>

#include "game/model/definitions.h"
#include "platform/gfx/color.h"

namespace velva::gfx {
class Sprite;
}

namespace velva::game {

constexpr gfx::Color TEXT_WHITE = gfx::RGB(255, 255, 255);
constexpr gfx::Color HIGHSCORE_REACHED = gfx::RGB(82, 254, 241);
constexpr gfx::Color EMPTY_PLACE_GREEN = gfx::RGB(20, 128, 20);
constexpr gfx::Color SCORE_PANEL_FILL = gfx::RGB(0, 128, 0);

// The highscore is shown in its own colour once the score has reached it.
gfx::Color HighscoreColour(int32_t score, int32_t highscore);

// "Punkte : " and "Highscore : " with their numbers, at the right side of the
// table, on the current drawing output.
void DrawScoreTexts(int32_t score, int32_t highscore);

// Brightens the 72 x 96 place at `at` by `colour` (each channel saturating).
void MarkEmptyPlace(Point at, gfx::Color colour);

// A new 200 x 120 picture: a dark green rounded box with a light rim, screen
// green in the corners. Owned by the caller; null when it cannot be made.
gfx::Sprite* MakeScorePanel();

}  // namespace velva::game
