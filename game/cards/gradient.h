// Two-colour linear gradients as sprites; the green table under every game is one.
#pragma once

#include <cstdint>

#include "platform/gfx/color.h"

namespace velva::gfx {
class Sprite;
}

namespace velva::game {

constexpr int32_t GRADIENT_LEFT_TO_RIGHT = 0;  // one vertical line per column
constexpr int32_t GRADIENT_TOP_TO_BOTTOM = 1;  // one horizontal line per row

// Colour of line i of `steps`: from - i * (from - to) / steps per channel,
// rounded; the last line stops one step short of `to`. Colours are 24-bit,
// red in the low byte.
gfx::Color GradientLineColour(gfx::Color from, gfx::Color to, int32_t i, int32_t steps);

// New width x height screen sprite filled with the gradient; the caller owns it.
// Null when the sprite could not be created (also for a size of 0 or less).
gfx::Sprite* CreateGradientSprite(int32_t width, int32_t height, gfx::Color from, gfx::Color to,
                                  int32_t direction);

}  // namespace velva::game
