// Sprites on the surface: colour key, opacity blending, source clip, surface clipping.
#include <gtest/gtest.h>

#include <span>

#include "platform/gfx/gfx.h"

using namespace velva::gfx;

namespace {

// Masks off the top byte of each surface pixel, so the checks compare plain RGB values, as the
// sprites below set 0xFF in that byte on every pixel.
Color ScreenAt(int x, int y) { return ScreenPixels()[y * SCREEN_WIDTH + x] & 0xFFFFFF; }

// 2 x 1 sprite: left pixel exact black (the default key), right pixel red.
Sprite* KeyedPair() {
  Sprite* s = CreateSprite(2, 1);
  SpritePixels(s)[0] = RGB(0, 0, 0) | 0xFF000000;
  SpritePixels(s)[1] = RGB(200, 0, 0) | 0xFF000000;
  return s;
}

TEST(Sprite, TransparentDrawLeavesOutTheKeyOnly) {
  Sprite* s = KeyedPair();
  ClearScreen(RGB(0, 128, 0));
  DisplayTransparentSprite(s, 10, 10);
  EXPECT_EQ(ScreenAt(10, 10), RGB(0, 128, 0));
  EXPECT_EQ(ScreenAt(11, 10), RGB(200, 0, 0));
  DisplaySprite(s, 10, 10);  // the plain draw copies the key colour too
  EXPECT_EQ(ScreenAt(10, 10), RGB(0, 0, 0));
  FreeSprite(s);
}

TEST(Sprite, ChangedKeyIsLeftOutInstead) {
  Sprite* s = KeyedPair();
  // Once the key is red, the black pixel that was left out before is drawn, and the red one
  // becomes the pixel that is skipped.
  TransparentSpriteColor(s, RGB(200, 0, 0));
  ClearScreen(RGB(1, 2, 3));
  DisplayTransparentSprite(s, 0, 0);
  EXPECT_EQ(ScreenAt(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(ScreenAt(1, 0), RGB(1, 2, 3));
  FreeSprite(s);
}

TEST(Sprite, TranslucentBlendsByOpacityAndSkipsKey) {
  struct Case { int opacity; Color expected; } cases[] = {
      {255, RGB(200, 0, 0)}, {0, RGB(0, 100, 0)}, {128, RGB(100, 50, 0)}, {51, RGB(40, 80, 0)}};
  Sprite* s = KeyedPair();
  for (const Case& c : cases) {
    ClearScreen(RGB(0, 100, 0));
    DisplayTranslucentSprite(s, 0, 0, c.opacity);
    EXPECT_EQ(ScreenAt(1, 0), c.expected) << "opacity " << c.opacity;
    EXPECT_EQ(ScreenAt(0, 0), RGB(0, 100, 0)) << "key drawn at opacity " << c.opacity;
  }
  FreeSprite(s);
}

TEST(Sprite, ClipDrawsOnlyThePartAtThePosition) {
  Sprite* s = CreateSprite(4, 4);
  for (int i = 0; i < 16; ++i) SpritePixels(s)[i] = RGB(i + 1, 0, 0) | 0xFF000000;
  ClearScreen(0);
  // Pixel values are i + 1, so source row 2 starts at 9 and row 3 ends at 16; the clipped part
  // lands at the draw position, and screen row 22 stays black because only two rows are drawn.
  ClipSprite(s, 0, 2, 4, 2);  // the lower half, as buttons show their pressed look
  DisplaySprite(s, 20, 20);
  EXPECT_EQ(ScreenAt(20, 20), RGB(9, 0, 0));
  EXPECT_EQ(ScreenAt(23, 21), RGB(16, 0, 0));
  EXPECT_EQ(ScreenAt(20, 22), 0u);
  // With the whole sprite back, screen row 23 shows source row 3, column 0, whose value is 13.
  ClipSprite(s, 0, 0, 0, 0);  // whole sprite again
  DisplaySprite(s, 20, 20);
  EXPECT_EQ(ScreenAt(20, 23), RGB(13, 0, 0));
  FreeSprite(s);
}

TEST(Sprite, ClippedAtEverySurfaceEdge) {
  Sprite* s = CreateSprite(10, 10);
  for (Pixel& p : std::span(SpritePixels(s), 100)) p = RGB(255, 255, 255) | 0xFF000000;
  // Each case puts the 10 x 10 sprite five pixels past a corner of the surface, so only a 5 x 5
  // part lands, and all three draw functions must reach the corner pixel itself.
  struct Case { int x, y, cornerX, cornerY; } cases[] = {
      {-5, -5, 0, 0}, {795, -5, 799, 0}, {-5, 595, 0, 599}, {795, 595, 799, 599}};
  for (const Case& c : cases) {
    ClearScreen(0);
    DisplaySprite(s, c.x, c.y);
    DisplayTranslucentSprite(s, c.x, c.y, 100);
    DisplayTransparentSprite(s, c.x, c.y);
    EXPECT_EQ(ScreenAt(c.cornerX, c.cornerY), RGB(255, 255, 255)) << c.x << "," << c.y;
  }
  ClearScreen(0);
  // These positions lie wholly off the surface: one just past the far corner, one ending one pixel
  // before the origin, and one where the far edge would overflow if it were added naively.
  DisplaySprite(s, 800, 600);
  DisplaySprite(s, -10, -10);
  DisplaySprite(s, -2000000000, 2000000000);
  for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i) ASSERT_EQ(ScreenPixels()[i] & 0xFFFFFF, 0u);
  FreeSprite(s);
}

TEST(Sprite, BadSizesAndNullHandlesFailQuietly) {
  // Zero, negative and oversized dimensions all return null rather than a sprite.
  EXPECT_EQ(CreateSprite(0, 10), nullptr);
  EXPECT_EQ(CreateSprite(10, -1), nullptr);
  EXPECT_EQ(CreateSprite(20000, 10), nullptr);
  DisplaySprite(nullptr, 0, 0);
  DisplayTranslucentSprite(nullptr, 0, 0, 100);
  EXPECT_EQ(SpriteWidth(nullptr), 0);
}

}  // namespace
