// Fast15 drawn by the real shell on the headless host: what the player sees.
#include "game/games/fast15/fast15_rules.h"
#include "game/gui/gui.h"
#include "game/shell/menu.h"
#include "platform/gfx/screen.h"
#include "tests/game/shell/shell_fixture.h"

using namespace velva::game;
using namespace velva::game::testing;
namespace gfx = velva::gfx;

namespace {

// Reads the front buffer row by row, at index y * SCREEN_WIDTH + x.
gfx::Pixel FrontPixel(int x, int y) { return gfx::FrontPixels()[y * gfx::SCREEN_WIDTH + x]; }

// The green table shows through: green well above red and blue.
bool Table(int x, int y) {
  const gfx::Pixel p = FrontPixel(x, y);
  return gfx::Green(p) > gfx::Red(p) + 40 && gfx::Green(p) > gfx::Blue(p) + 40;
}

// Scans the rectangle row by row and stops at the first opaque pure-white pixel. A zero width or
// height scans nothing and gives false.
bool WhiteIn(int left, int top, int width, int height) {
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) {
      if (FrontPixel(x, y) == gfx::RGBA(255, 255, 255, 255)) return true;
    }
  }
  return false;
}

class Fast15ViewTest : public ShellTest {
 protected:
  // Forty frames of 110 ms, 4.4 s in all, give the sixteen 100 ms deal flights time to land one
  // after another.
  void StartFast15() {
    ASSERT_TRUE(Start());
    Menu(Game("Fast15").id);
    for (int i = 0; i < 40; ++i) {
      host_.Advance(110);
      Frames(1);
    }
  }
};

TEST_F(Fast15ViewTest, GridStockAndScoreLinesAreDrawnAndEmptiedPlacesAreNot) {
  StartFast15();
  const Point last = Fast15PlacePosition(15);
  EXPECT_FALSE(Table(last.x + 20, last.y + 50));
  EXPECT_FALSE(Table(56, 100)) << "the stock";
  EXPECT_FALSE(Table(56, 8)) << "the top of a 36-card stock stands 35 px higher";
  EXPECT_TRUE(WhiteIn(600, 100, 100, 20)) << "Punkte";
  EXPECT_TRUE(WhiteIn(600, 140, 120, 20)) << "Highscore";

  // Emptying the last place and the stock directly and then drawing one frame must bare the table
  // where they stood.
  fast15Table.grid[15].card = -1;
  fast15Table.stockCount = 0;
  Frames(1);
  EXPECT_TRUE(Table(last.x + 20, last.y + 50));
  EXPECT_TRUE(Table(56, 100));
}

TEST_F(Fast15ViewTest, HelpPageLightensTheTableAndClosesOnOk) {
  StartFast15();
  EXPECT_TRUE(Table(120, 450));
  Menu(MENU_HELP);
  Frames(1);
  EXPECT_EQ(gameState.screen, SCREEN_HELP);
  EXPECT_FALSE(Table(120, 450)) << "the white panel";
  EXPECT_TRUE(WhiteIn(100, 20, 200, 20)) << "the title";
  // OK sits at (360, 500), so the press at (400, 510) falls on it. The button is parked at y -35
  // once the page closes, and the table shows again on the frame after.
  const GuiButton& ok = buttonList.at(0);
  EXPECT_EQ(ok.x, 360);
  EXPECT_EQ(ok.y, 500);
  host_.MovePointer(400, 510);
  host_.SetLeft(true);
  Frames(1);
  host_.SetLeft(false);
  Frames(2);  // the release is reported, then the page closes in its last drawing
  EXPECT_EQ(gameState.screen, SCREEN_PLAY);
  EXPECT_EQ(ok.y, -35);
  Frames(1);
  EXPECT_TRUE(Table(120, 450));
}

}  // namespace
