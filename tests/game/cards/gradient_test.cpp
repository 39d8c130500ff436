/*
 * Checks that CreateGradientSprite fills a sprite with a colour ramp. A top-to-bottom ramp must
 * keep each row one colour, with green never rising from one row to the next. A flat ramp must
 * stay uniform, and a left-to-right ramp must step per column. A zero width must give no sprite.
 */
#include "game/cards/gradient.h"

#include <gtest/gtest.h>

#include "platform/gfx/gfx.h"

using namespace velva::game;
namespace gfx = velva::gfx;

namespace {

// Pixels are row-major, so (x, y) is index y * width + x; the 0xffffff mask keeps only the 24
// colour bits, so whatever the sprite stores above them never affects a comparison.
gfx::Color At(const gfx::Sprite* s, int x, int y) {
  return gfx::SpritePixels(s)[y * gfx::SpriteWidth(s) + x] & 0xffffff;
}

}  // namespace

TEST(Gradient, TableBackgroundRunsFromLightToDarkGreen) {
  gfx::Sprite* s = CreateGradientSprite(800, 600, gfx::RGB(142, 216, 124), gfx::RGB(50, 115, 34),
                                        GRADIENT_TOP_TO_BOTTOM);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(At(s, 0, 0), gfx::RGB(142, 216, 124));
  EXPECT_EQ(At(s, 799, 0), gfx::RGB(142, 216, 124));
  EXPECT_EQ(At(s, 400, 599), gfx::RGB(50, 115, 34));
  for (int y = 0; y < 600; ++y) {
    // Every pixel of a row must equal that row's first pixel, so a vertical ramp cannot vary
    // across x.
    for (int x = 1; x < 800; ++x) ASSERT_EQ(At(s, x, y), At(s, 0, y)) << x << "," << y;
    if (y > 0) {
      // The end colour's green (115) is below the start's (216), so green may stay level or fall
      // from row to row but never rise.
      ASSERT_LE(gfx::Green(At(s, 0, y)), gfx::Green(At(s, 0, y - 1)));
    }
  }
  gfx::FreeSprite(s);
}

TEST(Gradient, ColumnsFlatAndRisingGradients) {
  gfx::Sprite* flat = CreateGradientSprite(5, 3, gfx::RGB(9, 8, 7), gfx::RGB(9, 8, 7), 0);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(At(flat, x, y), gfx::RGB(9, 8, 7));

  // Dark to light, one column per step: 0, 25.5, ... 229.5 rounded.
  gfx::Sprite* rising = CreateGradientSprite(10, 4, gfx::RGB(0, 0, 0), gfx::RGB(255, 255, 255),
                                             GRADIENT_LEFT_TO_RIGHT);
  EXPECT_EQ(At(rising, 0, 3), gfx::RGB(0, 0, 0));
  EXPECT_EQ(At(rising, 1, 0), gfx::RGB(26, 26, 26));
  EXPECT_EQ(At(rising, 9, 3), gfx::RGB(230, 230, 230));
  // A zero width is rejected with nullptr rather than an empty sprite.
  EXPECT_EQ(CreateGradientSprite(0, 10, 0, 0, 1), nullptr);
  gfx::FreeSprite(flat);
  gfx::FreeSprite(rising);
}
