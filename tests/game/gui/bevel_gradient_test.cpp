/*
 * Draws the bevelled frame and gradient helpers into a scratch image and checks single pixels.
 * Each Canvas starts drawing into its own image when built and stops when destroyed, so helpers
 * called while it is the newest Canvas draw into it. The expected greys are the base grey plus or
 * minus each ring's offset, clipped to 0..255.
 */
#include <gtest/gtest.h>

#include "game/gui/gui.h"
#include "platform/gfx/gfx.h"

using namespace velva::game;
namespace gfx = velva::gfx;

namespace {

// A scratch image as the drawing output, read back pixel by pixel.
class Canvas {
 public:
  Canvas(int w, int h) : image_(gfx::CreateImage(w, h)) { gfx::StartDrawing(gfx::ImageOutput(image_)); }
  ~Canvas() {
    gfx::StopDrawing();
    gfx::FreeImage(image_);
  }
  gfx::Color At(int x, int y) const {
    // Pixels are stored row by row, and the mask drops the top byte so only red, green and blue
    // are compared.
    return gfx::ImagePixels(image_)[y * gfx::ImageWidth(image_) + x] & 0xffffff;
  }

 private:
  gfx::Image* image_;
};

constexpr gfx::Color kBlack = gfx::RGB(0, 0, 0);

gfx::Color Grey(int v) { return gfx::RGB(v, v, v); }

}  // namespace

TEST(BevelFrame, RaisedButtonFrameRings) {
  Canvas c(110, 25);
  // Four rings whose step grows give offsets 22, 44, 66 and 88 from the inside out; the outer ring
  // is 180 + 88 = 268, clipped to 255, and 180 - 88 = 92.
  BevelFrame(0, 0, 110, 25, Grey(180), 4, 22, 0, BEVEL_STEP_GROWS | BEVEL_BLACK_CORNERS);
  // Outer ring (offset 88): clipped light on the upper left, dark on the lower right.
  EXPECT_EQ(c.At(50, 0), Grey(255));
  EXPECT_EQ(c.At(0, 12), Grey(255));
  EXPECT_EQ(c.At(50, 24), Grey(92));
  EXPECT_EQ(c.At(109, 12), Grey(92));
  for (auto [x, y] : {std::pair{0, 0}, {109, 0}, {0, 24}, {109, 24}})
    EXPECT_EQ(c.At(x, y), kBlack) << x << "," << y;
  // Innermost ring (offset 22) and the meeting points in the plain colour.
  EXPECT_EQ(c.At(50, 3), Grey(202));
  EXPECT_EQ(c.At(50, 21), Grey(158));
  EXPECT_EQ(c.At(106, 3), Grey(180));
  EXPECT_EQ(c.At(3, 21), Grey(180));
}

TEST(BevelFrame, SunkenFrameIsDarkAboveWithTheSmallestOffsetOutside) {
  Canvas c(40, 20);
  // Sunken reverses the order, so the outer top row is 180 - 22 = 158 and the fourth ring in is
  // 180 - 88 = 92.
  BevelFrame(0, 0, 40, 20, Grey(180), 4, 22, 1, BEVEL_STEP_GROWS);
  EXPECT_EQ(c.At(20, 0), Grey(158));   // ring 1, offset 22
  EXPECT_EQ(c.At(20, 19), Grey(202));
  EXPECT_EQ(c.At(20, 3), Grey(92));    // ring 4, offset 88
  EXPECT_EQ(c.At(0, 0), Grey(158)) << "no black corners without the flag";
  Canvas flat(40, 20);
  // This draws into flat, the newest Canvas; without flags all three rings use offset 10, so each
  // top row is 110.
  BevelFrame(0, 0, 40, 20, Grey(100), 3, 10, 0, 0);
  EXPECT_EQ(flat.At(20, 0), Grey(110));
  EXPECT_EQ(flat.At(20, 2), Grey(110)) << "every ring uses the same step without bit 0";
}

TEST(GradientFill, LastLineStopsOneStepShort) {
  Canvas c(12, 12);
  // Ten rows from y 1 to 10 step by 255 / 10 = 25.5, so row 2 gets 25 and row 10 gets 9 * 25.5 =
  // 229, never the end colour.
  GradientFill(1, 1, 10, 10, Grey(0), Grey(255), 0);
  EXPECT_EQ(c.At(5, 1), Grey(0));
  EXPECT_EQ(c.At(5, 2), Grey(25));
  EXPECT_EQ(c.At(10, 10), Grey(229));
  EXPECT_EQ(c.At(11, 10), 0u) << "filled past x2";
  EXPECT_EQ(c.At(5, 11), 0u) << "filled past y2";

  Canvas cols(10, 2);
  // Over ten columns red falls by 10 and blue rises by 5 per column, so column 9 is 200 - 90 = 110
  // and 45.
  GradientFill(0, 0, 9, 1, gfx::RGB(200, 0, 0), gfx::RGB(100, 0, 50), GRADIENT_COLUMNS);
  EXPECT_EQ(cols.At(0, 1), gfx::RGB(200, 0, 0));
  EXPECT_EQ(cols.At(9, 0), gfx::RGB(110, 0, 45));
}
