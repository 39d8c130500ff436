/*
 * Fills a new sprite with one line per row or per column, each line in a colour stepped per
 * channel from `from` toward `to`.
 */
#include "game/cards/gradient.h"

#include <cmath>

#include "platform/gfx/drawing.h"
#include "platform/gfx/sprite.h"

namespace velva::game {

namespace {

// One channel of line i: start - i * delta in 32-bit floats, rounded.
int ChannelAt(int from, int to, int32_t i, int32_t steps) {
  const float delta = static_cast<float>(from - to) / static_cast<float>(steps);
  const float value = static_cast<float>(from) - static_cast<float>(i) * delta;
  return static_cast<int>(std::lround(value));
}

}  // namespace

gfx::Color GradientLineColour(gfx::Color from, gfx::Color to, int32_t i, int32_t steps) {
  // A zero or negative count returns `from` instead of dividing by it.
  if (steps <= 0) return from;
  return gfx::RGB(ChannelAt(gfx::Red(from), gfx::Red(to), i, steps),
                  ChannelAt(gfx::Green(from), gfx::Green(to), i, steps),
                  ChannelAt(gfx::Blue(from), gfx::Blue(to), i, steps));
}

gfx::Sprite* CreateGradientSprite(int32_t width, int32_t height, gfx::Color from, gfx::Color to,
                                  int32_t direction) {
  gfx::Sprite* sprite = gfx::CreateSprite(width, height);
  if (!sprite) return nullptr;
  // If drawing cannot start, the sprite is returned unfilled.
  if (!gfx::StartDrawing(gfx::SpriteOutput(sprite))) return sprite;
  const bool rows = direction == GRADIENT_TOP_TO_BOTTOM;
  const int32_t steps = rows ? height : width;
  for (int32_t i = 0; i < steps; ++i) {
    const gfx::Color colour = GradientLineColour(from, to, i, steps);
    if (rows)
      gfx::Line(0, i, width - 1, i, colour);
    else
      gfx::Line(i, 0, i, height - 1, colour);
  }
  gfx::StopDrawing();
  return sprite;
}

}  // namespace velva::game
