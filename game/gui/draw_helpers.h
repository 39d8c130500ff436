// Small text and shape helpers the games share; both draw on the current
// drawing output (gfx::StartDrawing).
#pragma once

#include <cstdint>
#include <string>

#include "platform/gfx/color.h"

namespace velva::game {

// Draws text in black at (x + 2, y + 2), then in `colour` at (x, y), font 2,
// transparent background. Font 2, the transparent background and `colour`
// stay selected afterwards.
void ShadowText(int32_t x, int32_t y, const std::string& text, gfx::Color colour);

// A rounded rectangle from (x, y) to (x + width, y + height) on the current
// drawing output: corners are ellipse arcs `corner` wide and high, outline a
// pen of penWidth in `colour`, the interior the output's current fill colour.
void DrawRoundBox(int32_t x, int32_t y, int32_t width, int32_t height, int32_t corner,
                  int32_t penWidth, gfx::Color colour);

}  // namespace velva::game
