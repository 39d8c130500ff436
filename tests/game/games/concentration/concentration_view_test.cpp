// Concentration drawn by the real shell on the headless host: what the player sees.
#include "game/games/concentration/concentration_rules.h"
#include "game/gui/gui.h"
#include "game/shell/menu.h"
#include "platform/gfx/screen.h"
#include "tests/game/shell/shell_fixture.h"

using namespace velva::game;
using namespace velva::game::testing;
namespace gfx = velva::gfx;

namespace {

// Reads the front buffer row by row: (46, 540) is entry 540 * SCREEN_WIDTH + 46, so callers must
// keep x and y on the screen.
gfx::Pixel FrontPixel(int x, int y) { return gfx::FrontPixels()[y * gfx::SCREEN_WIDTH + x]; }

// The green table shows through: green well above red and blue.
bool Table(int x, int y) {
  const gfx::Pixel p = FrontPixel(x, y);
  // Both margins must exceed 40. A pixel of (30, 120, 40) counts as table, since 120 > 70 and 120
  // > 80. A pixel of (30, 80, 50) fails on blue, because 80 is not above 90.
  return gfx::Green(p) > gfx::Red(p) + 40 && gfx::Green(p) > gfx::Blue(p) + 40;
}

class ConcentrationViewTest : public ShellTest {
 protected:
  void StartConcentration() {
    ASSERT_TRUE(Start());
    Menu(Game("Concentration").id);
    Frames(1);  // the menu choice takes effect after that frame's drawing
  }

  void ClickSlot(int32_t k) {
    // Aims 36 right and 48 down from the slot's corner. It presses on one frame and releases on
    // the next, so the game sees both edges.
    host_.MovePointer(gameState.slot[k].x + 36, gameState.slot[k].y + 48);
    host_.SetLeft(true);
    Frames(1);
    host_.SetLeft(false);
    Frames(1);
  }

  void Wait(int frames, int stepMs) {
    for (int i = 0; i < frames; ++i) {
      // The clock moves before each frame: Wait(50, 3) covers 150 ms and Wait(25, 100) covers 2.5
      // s.
      host_.Advance(stepMs);
      Frames(1);
    }
  }
};

TEST_F(ConcentrationViewTest, MatchedPairLeavesItsPlacesForThePile) {
  StartConcentration();
  for (int32_t k = 0; k < 40; ++k) {
    const Point at = ConcentrationPlacePosition(k);
    EXPECT_FALSE(Table(at.x + 20, at.y + 50)) << "slot " << k;
  }
  EXPECT_TRUE(Table(46, 540)) << "no pile yet";
  int32_t a = 0, b = 1;
  while (gameState.slot[a].card != gameState.slot[b].card) {
    // Walks every pair a < b. When b reaches 40, a steps on and b restarts just after it, so a =
    // 0, b = 39 goes on to a = 1, b = 2.
    if (++b == 40) b = ++a + 1;
  }
  ClickSlot(a);
  Wait(50, 3);
  ClickSlot(b);
  Wait(50, 3);
  Wait(25, 100);
  ASSERT_EQ(gameState.slot[a].state, STATE_LYING);
  const Point place = ConcentrationPlacePosition(b);
  EXPECT_TRUE(Table(place.x + 20, place.y + 50));
  EXPECT_FALSE(Table(46, 540)) << "the pile at (10, 500)";
}

TEST_F(ConcentrationViewTest, HilfeShowsNoPage) {
  StartConcentration();
  EXPECT_TRUE(Table(120, 450));
  Menu(MENU_HELP);
  EXPECT_EQ(gameState.screen, SCREEN_HELP);
  Frames(1);
  EXPECT_EQ(gameState.screen, SCREEN_PLAY);
  EXPECT_TRUE(Table(120, 450)) << "no panel over the table";
  EXPECT_EQ(buttonList.at(0).y, -35);
}

}  // namespace
