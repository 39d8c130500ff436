// 2D drawing on the outputs: end pixels of lines and rounded boxes, the fill colour,
// the colour filter, images drawn plain and blended, and clipping at every edge.
#include <gtest/gtest.h>

#include "platform/gfx/gfx.h"

using namespace velva::gfx;

namespace {

// Each test draws on a 40 x 30 sprite filled with green, so pixels a call leaves alone read as
// RGB(0, 128, 0). TearDown stops drawing before it frees the sprite.
class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sprite_ = CreateSprite(40, 30);
    ASSERT_TRUE(StartDrawing(SpriteOutput(sprite_)));
    Box(0, 0, 40, 30, RGB(0, 128, 0));
  }
  void TearDown() override {
    StopDrawing();
    FreeSprite(sprite_);
  }
  Sprite* sprite_ = nullptr;
};

// The cases cover a horizontal line in both directions, a vertical line drawn upward, a shallow
// diagonal and a steep one drawn backwards.
TEST_F(DrawingTest, LineIncludesBothEndPoints) {
  struct Case { int x1, y1, x2, y2; } cases[] = {
      {2, 3, 12, 3}, {12, 5, 2, 5}, {4, 20, 4, 2}, {1, 1, 20, 9}, {30, 25, 5, 2}};
  for (const Case& c : cases) {
    // The background is black, so the count below sees only the line's pixels.
    Box(0, 0, 40, 30, 0);
    Line(c.x1, c.y1, c.x2, c.y2, RGB(255, 255, 0));
    EXPECT_EQ(PixelAt(c.x1, c.y1), RGB(255, 255, 0)) << c.x1 << "," << c.y1 << " start";
    EXPECT_EQ(PixelAt(c.x2, c.y2), RGB(255, 255, 0)) << c.x2 << "," << c.y2 << " end";
    // There is one pixel per step of the longer axis: from 1,1 to 20,9 that is max(19, 8) + 1 = 20
    // pixels, with no gap and no pixel drawn twice.
    int steps = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1)) + 1;
    int lit = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) lit += PixelAt(x, y) != 0;
    EXPECT_EQ(lit, steps) << "one pixel per step";
  }
}

TEST_F(DrawingTest, RoundBoxEdgesCornersAndInterior) {
  // FrontColor sets the interior. In RoundBox the last argument is the pen colour and the one
  // before it the pen width in pixels.
  FrontColor(RGB(46, 88, 31));
  RoundBox(0, 0, 38, 28, 20, 20, 2, RGB(58, 137, 54));
  const Color pen = RGB(58, 137, 54), fill = RGB(46, 88, 31), green = RGB(0, 128, 0);
  EXPECT_EQ(PixelAt(0, 14), pen);    // left edge
  EXPECT_EQ(PixelAt(37, 14), pen);   // last column of the figure
  EXPECT_EQ(PixelAt(38, 14), green); // right end is exclusive
  EXPECT_EQ(PixelAt(19, 0), pen);
  EXPECT_EQ(PixelAt(19, 27), pen);
  EXPECT_EQ(PixelAt(19, 28), green);
  EXPECT_EQ(PixelAt(2, 14), fill);   // inside the 2-pixel pen
  EXPECT_EQ(PixelAt(19, 14), fill);
  for (auto [x, y] : {std::pair{0, 0}, {37, 0}, {0, 27}, {37, 27}, {1, 1}})
    EXPECT_EQ(PixelAt(x, y), green) << "corner " << x << "," << y << " keeps the background";
}

TEST_F(DrawingTest, RoundBoxWithoutCornersIsASquareFrame) {
  FrontColor(RGB(1, 2, 3));
  // Zero corner sizes give plain corners: 5,5 and 14,11 are pen, while column 15 lies past the
  // exclusive right end.
  RoundBox(5, 5, 15, 12, 0, 0, 1, RGB(200, 0, 0));
  EXPECT_EQ(PixelAt(5, 5), RGB(200, 0, 0));
  EXPECT_EQ(PixelAt(14, 11), RGB(200, 0, 0));
  EXPECT_EQ(PixelAt(6, 6), RGB(1, 2, 3));
  EXPECT_EQ(PixelAt(15, 11), RGB(0, 128, 0));
}

// Every call here reaches beyond the sprite. The final image calls have no expectations and only
// have to stay inside the output.
TEST_F(DrawingTest, EverythingIsClippedAtTheOutputEdges) {
  Box(-10, -10, 100, 100, RGB(9, 9, 9));
  Line(-50, 15, 100, 15, RGB(1, 1, 1));
  EXPECT_EQ(PixelAt(0, 15), RGB(1, 1, 1));
  EXPECT_EQ(PixelAt(39, 15), RGB(1, 1, 1));
  EXPECT_EQ(PixelAt(40, 15), 0u);  // outside reads as 0
  Line(-50, -40, 100, 80, RGB(2, 2, 2));
  Plot(40, 0, RGB(3, 3, 3));
  Plot(-1, 0, RGB(3, 3, 3));
  FrontColor(RGB(5, 5, 5));
  // The box encloses the whole sprite with its pen outside it, so the pixels checked get the fill.
  RoundBox(-20, -20, 60, 50, 30, 30, 5, RGB(4, 4, 4));
  EXPECT_EQ(PixelAt(20, 15), RGB(5, 5, 5));
  EXPECT_EQ(PixelAt(39, 29), RGB(5, 5, 5));
  Image* img = CreateImage(100, 100);
  DrawImage(img, -30, -30);
  DrawAlphaImage(img, 20, 20);
  FreeImage(img);
}

// DrawImage scales colour by coverage, so 200, 100, 50 at alpha 128 give 100, 50, 25.
// DrawAlphaImage mixes each channel as source times alpha plus background times 255 - alpha, over
// 255: for green, 100*128 + 128*127 gives about 114.
TEST_F(DrawingTest, ImageCopiedOntoASpriteTurnsTransparentPixelsBlack) {
  Image* img = CreateImage(3, 1);
  ImagePixels(img)[0] = RGBA(255, 255, 255, 0);    // transparent, whatever its colour
  ImagePixels(img)[1] = RGBA(200, 100, 50, 255);
  ImagePixels(img)[2] = RGBA(200, 100, 50, 128);
  DrawImage(img, 0, 0);
  EXPECT_EQ(PixelAt(0, 0), 0u);  // the sprite key
  EXPECT_EQ(PixelAt(1, 0), RGB(200, 100, 50));
  EXPECT_EQ(PixelAt(2, 0), RGB(100, 50, 25));
  DrawAlphaImage(img, 0, 1);     // blended over the green
  EXPECT_EQ(PixelAt(0, 1), RGB(0, 128, 0));
  EXPECT_EQ(PixelAt(1, 1), RGB(200, 100, 50));
  EXPECT_EQ(PixelAt(2, 1), RGB(100, 114, 25));
  FreeImage(img);
}

// The first destination pixel is left as CreateImage made it. Over the blue pixel, red 255 at
// alpha 128 gives 128, blue 255 at 127 gives 127, and coverage becomes 255.
TEST(Drawing, AlphaImageOverAnImageKeepsCoverage) {
  Image* dst = CreateImage(2, 1);
  Image* src = CreateImage(2, 1);
  ImagePixels(dst)[1] = RGBA(0, 0, 255, 255);
  ImagePixels(src)[0] = ImagePixels(src)[1] = RGBA(255, 0, 0, 128);
  ASSERT_TRUE(StartDrawing(ImageOutput(dst)));
  DrawAlphaImage(src, 0, 0);
  StopDrawing();
  EXPECT_EQ(ImagePixels(dst)[0], RGBA(255, 0, 0, 128));  // over nothing: the source itself
  EXPECT_EQ(ImagePixels(dst)[1], RGBA(128, 0, 127, 255));
  FreeImage(dst);
  FreeImage(src);
}

// With no output, drawing calls are ignored and reads give 0. StartDrawing refuses a null sprite
// or image.
TEST(Drawing, NoOutputMeansNoDrawing) {
  StopDrawing();
  Box(0, 0, 10, 10, 1);
  Line(0, 0, 5, 5, 1);
  EXPECT_EQ(PixelAt(0, 0), 0u);
  EXPECT_EQ(OutputWidth(), 0);
  EXPECT_FALSE(StartDrawing(SpriteOutput(nullptr)));
  EXPECT_FALSE(StartDrawing(ImageOutput(nullptr)));
}

// The screen is 800 x 600 here, and the plot at 101,52 lands at column 1, row 2 of the 4 x 4 grab.
// The masks compare colour only and ignore the top byte.
TEST(Drawing, GrabbedSpriteCopiesTheRectangle) {
  ASSERT_TRUE(StartDrawing(ScreenOutput()));
  Box(0, 0, 800, 600, RGB(1, 1, 1));
  Plot(101, 52, RGB(77, 0, 0));
  Sprite* s = GrabSprite(100, 50, 4, 4, SPRITE_TEXTURE);
  StopDrawing();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(SpriteIsTexture(s));
  EXPECT_EQ(SpritePixels(s)[2 * 4 + 1] & 0xFFFFFF, RGB(77, 0, 0));
  EXPECT_EQ(SpritePixels(s)[0] & 0xFFFFFF, RGB(1, 1, 1));
  FreeSprite(s);
}

// The rectangle is x, y, width, height, covering 120..191 by 40..135. Channels add and stop at
// 255, so 100,200,250 plus 255,128,128 gives white, and 10,20,30 plus 5,6,7 gives 15,26,37. The
// pixels just right of and below the rectangle stay unchanged.
TEST(Screen, ColourFilterAddsWithSaturationInsideTheRectangle) {
  ClearScreen(RGB(100, 200, 250));
  ScreenColorFilter(120, 40, 72, 96, RGB(255, 128, 128));
  const Pixel* px = ScreenPixels();
  EXPECT_EQ(px[40 * SCREEN_WIDTH + 120] & 0xFFFFFF, RGB(255, 255, 255));
  ClearScreen(RGB(10, 20, 30));
  ScreenColorFilter(120, 40, 72, 96, RGB(5, 6, 7));
  EXPECT_EQ(px[135 * SCREEN_WIDTH + 191] & 0xFFFFFF, RGB(15, 26, 37));
  EXPECT_EQ(px[136 * SCREEN_WIDTH + 191] & 0xFFFFFF, RGB(10, 20, 30));
  EXPECT_EQ(px[135 * SCREEN_WIDTH + 192] & 0xFFFFFF, RGB(10, 20, 30));
  ScreenColorFilter(-50, -50, 2000, 2000, RGB(1, 0, 0));  // clipped, whole surface
  // This pixel lay outside the earlier filter, so only the clipped whole-surface filter adds 1 to
  // its red.
  EXPECT_EQ(px[599 * SCREEN_WIDTH + 799] & 0xFFFFFF, RGB(11, 20, 30));
}

// FlipScreen makes the finished frame the front one. Later drawing goes to the other buffer and
// leaves the shown frame alone.
TEST(Screen, FlipShowsTheFinishedFrame) {
  ClearScreen(RGB(1, 2, 3));
  FlipScreen();
  ClearScreen(RGB(4, 5, 6));
  EXPECT_EQ(FrontPixels()[0] & 0xFFFFFF, RGB(1, 2, 3));
  EXPECT_EQ(ScreenPixels()[0] & 0xFFFFFF, RGB(4, 5, 6));
}

}  // namespace
