// The window's factor (from the command line or the desktop, kept on the
// screen) and clicks in a scaled window reaching the card under them.
#include "game/shell/window_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/games/freecell/freecell.h"
#include "game/games/freecell/freecell_undo.h"
#include "game/model/deck.h"

using namespace velva::game;

namespace {

struct Requests {
  const char* what;
  ScaleRequests requests;
  double scale;
};

TEST(WindowScaleTest, TheStrongestRequestThatHoldsANumberWins) {
  const Requests table[] = {
      {"nothing", {}, 1.0},
      {"command line", {1.5, "2", "3", 288}, 1.5},
      {"command line above 4", {9, {}, {}, 0}, 4.0},
      {"GDK_SCALE", {0, "2", "3", 288}, 2.0},
      {"GDK_SCALE not a number, then QT_SCALE_FACTOR", {0, "two", "1.25", 288}, 1.25},
      {"GDK_SCALE empty", {0, "", {}, 0}, 1.0},
      {"QT_SCALE_FACTOR below 1", {0, {}, "0.5", 0}, 1.0},
      {"QT_SCALE_FACTOR above 4", {0, {}, "6", 0}, 4.0},
      {"Xft.dpi 144", {0, {}, {}, 144}, 1.5},
      {"Xft.dpi 192", {0, {}, {}, 192}, 2.0},
      {"Xft.dpi 120 stays small", {0, {}, {}, 120}, 1.0},
      {"Xft.dpi 143.9 stays small", {0, {}, {}, 143.9}, 1.0},
      {"Xft.dpi huge", {0, {}, {}, 1000}, 4.0},
  };
  for (const Requests& r : table) {
    EXPECT_DOUBLE_EQ(RequestedScale(r.requests), r.scale) << r.what;
  }
}

TEST(WindowScaleTest, ScalesArePlainDecimalNumbers) {
  EXPECT_EQ(ParseScale("2"), 2.0);
  EXPECT_EQ(ParseScale("1.5"), 1.5);
  EXPECT_EQ(ParseScale("-1"), -1.0);
  for (const char* bad : {"", " 2", "2 ", "1e1", "inf", "nan", "2x", "1,5", "12345678901234567"}) {
    EXPECT_FALSE(ParseScale(bad).has_value()) << "'" << bad << "'";
  }
}

TEST(WindowScaleTest, TheWindowStaysInsideTheWorkArea) {
  const WindowChrome chrome{47, 8, 40};
  // Fits as asked.
  EXPECT_DOUBLE_EQ(FitScaleToWorkArea(2, 800, 600, chrome, 3840, 2160), 2.0);
  // A 1920 x 1080 work area: (1080 - 40) / (600 + 47) = 1.607...
  const double fitted = FitScaleToWorkArea(2, 800, 600, chrome, 1920, 1080);
  EXPECT_NEAR(fitted, 1040.0 / 647.0, 1e-9);
  EXPECT_LE(Scaled(600 + 47, fitted) + 40, 1080);
  EXPECT_LE(Scaled(800, fitted) + 8, 1920);
  // Width limits: a tall narrow screen.
  EXPECT_NEAR(FitScaleToWorkArea(4, 800, 600, chrome, 1208, 3000), 1.5, 1e-9);
  // A screen smaller than the game keeps factor 1, as the game always was.
  EXPECT_DOUBLE_EQ(FitScaleToWorkArea(2, 800, 600, chrome, 1024, 600), 1.0);
  EXPECT_DOUBLE_EQ(FitScaleToWorkArea(1, 800, 600, chrome, 3840, 2160), 1.0);
}

// Pixel x of the window that shows the centre of surface pixel x at `scale`.
int32_t WindowPixel(int32_t x, double scale) { return int32_t(std::floor((x + 0.5) * scale)); }

// The card FreeCell lifts for a press at `at` (-1 when none); the cards go back at once.
int32_t CardLiftedAt(GameState& state, Point at) {
  mouse = at;
  mouseLeft = 0;
  FreeCellInput(state);
  mouseLeft = 1;
  FreeCellInput(state);
  const int32_t card = FreeCellDrag().count > 0 ? FreeCellDrag().cards[0] : -1;
  mouseLeft = 0;
  FreeCellInput(state);  // released where lifted: back in place, no move
  return card;
}

TEST(ScaledClickTest, EveryCardOfADealAtFactorOneAndAHalfIsTheOneAtFactorOne) {
  GameState state;
  SeedRandom(21);
  FreeCellNew(state);
  const double scale = 1.5;
  const int32_t areaWidth = 1200, areaHeight = 900;
  int32_t checked = 0;
  for (int32_t c = 0; c < 8; ++c) {
    for (int32_t r = 0; r < state.stackCount[c]; ++r) {
      // Where a press takes this card: all of the open card; of a covered one
      // the strip above the next card, which takes presses from 2 pixels above it.
      const Point corner = ColumnCardPosition(c, r);
      const int32_t bottom = corner.y + (r + 1 == state.stackCount[c] ? 95 : 27);
      const Point points[] = {corner, {corner.x + 71, corner.y}, {corner.x, bottom},
                              {corner.x + 71, bottom}, {corner.x + 36, (corner.y + bottom) / 2}};
      for (const Point p : points) {
        const int32_t atOne = CardLiftedAt(state, p);
        ASSERT_EQ(atOne, state.stack[c][r]) << "column " << c << " row " << r << " at " << p.x << ","
                                            << p.y;
        Point mapped;
        ASSERT_TRUE(SurfacePointAt(WindowPixel(p.x, scale), WindowPixel(p.y, scale), areaWidth,
                                   areaHeight, 800, 600, mapped));
        EXPECT_EQ(CardLiftedAt(state, mapped), atOne)
            << "column " << c << " row " << r << " at " << p.x << "," << p.y << " -> " << mapped.x
            << "," << mapped.y;
        ++checked;
      }
    }
  }
  EXPECT_EQ(checked, 52 * 5);
  EXPECT_EQ(MovesToTakeBack(), 0u) << "lifting and putting back is no move";
}

TEST(ScaledClickTest, TheBarsAreOutsideTheSurfaceAndFactorOneIsUnchanged) {
  Point at{-7, -7};
  // 1000 x 600: the table at factor 1 with 100-pixel bars left and right.
  EXPECT_FALSE(SurfacePointAt(99, 300, 1000, 600, 800, 600, at));
  EXPECT_TRUE(SurfacePointAt(100, 300, 1000, 600, 800, 600, at));
  EXPECT_EQ(at.x, 0);
  EXPECT_FALSE(SurfacePointAt(900, 300, 1000, 600, 800, 600, at));
  // The window at the surface's own size: every pixel is its own, none outside.
  EXPECT_TRUE(SurfacePointAt(799, 599, 800, 600, 800, 600, at));
  EXPECT_EQ(at.x, 799);
  EXPECT_EQ(at.y, 599);
  EXPECT_FALSE(SurfacePointAt(800, 0, 800, 600, 800, 600, at));
  EXPECT_FALSE(SurfacePointAt(0, -1, 800, 600, 800, 600, at));
  // Factor 2: two window pixels to one surface pixel.
  EXPECT_TRUE(SurfacePointAt(1599, 1199, 1600, 1200, 800, 600, at));
  EXPECT_EQ(at.x, 799);
  EXPECT_EQ(at.y, 599);
}

}  // namespace
