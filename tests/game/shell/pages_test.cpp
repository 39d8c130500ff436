#include "game/gui/gui.h"
#include "game/shell/about_page.h"
#include "game/shell/menu.h"
#include "platform/gfx/screen.h"
#include "shell_fixture.h"

using namespace velva::game::testing;
using namespace velva::game;
namespace gfx = velva::gfx;

namespace {

const GuiButton& Ok() { return buttonList.at(0); }

gfx::Pixel FrontPixel(int x, int y) { return gfx::FrontPixels()[y * gfx::SCREEN_WIDTH + x]; }

class PagesTest : public ShellTest {
 protected:
  // Press and release the left button over "OK"; the click is reported at
  // the end of the release frame.
  void ClickOk() {
    host_.MovePointer(Ok().x + 40, Ok().y + 10);
    host_.SetLeft(true);
    Frames(1);
    host_.SetLeft(false);
    Frames(1);
  }
};

TEST_F(PagesTest, OkClosesTheHelpPageOneFrameLaterAndPlayResumesAfterThat) {
  ASSERT_TRUE(Start());
  Menu(Game("Probe").id);
  Menu(MENU_HELP);
  Frames(1);
  EXPECT_EQ(Ok().x, 360);
  EXPECT_EQ(Ok().y, 500);
  const int updates = probe.updates;

  ClickOk();
  EXPECT_EQ(gameState.screen, SCREEN_HELP);  // reported, not yet acted on
  const int helps = probe.helps;
  Frames(1);  // the page is drawn once more and closes at the end of drawing
  EXPECT_EQ(probe.helps, helps + 1);
  EXPECT_EQ(gameState.screen, SCREEN_PLAY);
  EXPECT_EQ(Ok().y, -35);
  EXPECT_EQ(probe.updates, updates);
  Frames(1);
  EXPECT_EQ(probe.updates, updates + 1);
}

TEST_F(PagesTest, AnimationsMoveOnUnderThePagesWhilePlayWaits) {
  ASSERT_TRUE(Start());
  Menu(Game("Probe").id);
  probe.frame.clear();
  Frames(1);
  EXPECT_EQ(probe.frame, "Update,Prepare,Draw,Advance,");
  Menu(MENU_HELP);  // acted on after that frame's drawing
  probe.frame.clear();
  Frames(1);
  EXPECT_EQ(probe.frame, "Prepare,Draw,Help,Advance,");
  Menu(MENU_ABOUT);
  probe.frame.clear();
  Frames(1);
  EXPECT_EQ(probe.frame, "Prepare,Draw,Advance,");
}

TEST_F(PagesTest, AboutReplacesHelpAndOkJumps) {
  ASSERT_TRUE(Start());
  Menu(MENU_HELP);
  Frames(1);
  EXPECT_EQ(Ok().x, 360);
  EXPECT_EQ(Ok().y, 500);
  Menu(MENU_ABOUT);
  Frames(1);
  EXPECT_EQ(gameState.screen, SCREEN_ABOUT);
  EXPECT_EQ(Ok().x, 345);
  EXPECT_EQ(Ok().y, 400);
  ClickOk();
  Frames(1);
  EXPECT_EQ(gameState.screen, SCREEN_PLAY);
  EXPECT_EQ(Ok().x, 360);
  EXPECT_EQ(Ok().y, -35);
}

TEST_F(PagesTest, AGameChosenWhileHelpIsOpenKeepsHelpOpenWithItsOwnPage) {
  ASSERT_TRUE(Start());
  Menu(MENU_HELP);
  EXPECT_EQ(gameState.screen, SCREEN_HELP);
  Menu(Game("Probe").id);
  EXPECT_EQ(gameState.screen, SCREEN_HELP);
  EXPECT_EQ(probe.helps, 0);
  Frames(2);
  EXPECT_EQ(probe.helps, 2);
  EXPECT_EQ(probe.updates, 0);  // frozen under the page
}

TEST_F(PagesTest, FreeCellHasAHelpPageThatFreezesPlayUntilOk) {
  ASSERT_TRUE(Start());
  Menu(MENU_HELP);
  const int32_t top = gameState.stack[0][6];
  host_.MovePointer(60 + 30, 120 + 30 * 6 + 30);  // a card under the page
  host_.SetLeft(true);
  Frames(1);
  host_.SetLeft(false);
  Frames(1);
  EXPECT_EQ(gameState.stack[0][6], top);
  EXPECT_EQ(gameState.screen, SCREEN_HELP);
  // The white panel lightens the table behind the page.
  EXPECT_GT(gfx::Green(FrontPixel(700, 450)), 200);
  ClickOk();
  Frames(1);
  EXPECT_EQ(gameState.screen, SCREEN_PLAY);
}

TEST_F(PagesTest, AboutPageDrawsRedPanelFanAndWhiteTitle) {
  ASSERT_TRUE(Start());
  Menu(MENU_ABOUT);
  Frames(1);
  const gfx::Pixel panel = FrontPixel(540, 420);  // inside the panel, away from text and cards
  EXPECT_GT(gfx::Red(panel), 200);
  EXPECT_LT(gfx::Green(panel), 120);
  // The fan's upright ace covers the panel's top-left corner.
  const gfx::Pixel card = FrontPixel(240, 200);
  EXPECT_GT(gfx::Green(card), 200);
  // Somewhere on the title line there is white text.
  bool white = false;
  for (int x = 350; x < 520 && !white; ++x) {
    for (int y = 170; y < 190 && !white; ++y) white = FrontPixel(x, y) == gfx::RGBA(255, 255, 255, 255);
  }
  EXPECT_TRUE(white);
}

TEST(TurnedCard, CornersOfTheFan) {
  struct Case {
    float degrees;
    float tlx, tly, brx, bry;
  };
  const Case cases[] = {
      {270.0f, -36.0f, -48.0f, 36.0f, 48.0f},   // upright
      {90.0f, 36.0f, 48.0f, -36.0f, -48.0f},    // upside down
      {180.0f, -48.0f, 36.0f, 48.0f, -36.0f},   // a quarter turn counter-clockwise
  };
  for (const Case& c : cases) {
    const TurnedCorners t = TurnCorners(72, 96, c.degrees);
    EXPECT_NEAR(t.x[0], c.tlx, 0.01) << c.degrees;
    EXPECT_NEAR(t.y[0], c.tly, 0.01) << c.degrees;
    EXPECT_NEAR(t.x[2], c.brx, 0.01) << c.degrees;
    EXPECT_NEAR(t.y[2], c.bry, 0.01) << c.degrees;
  }
}

}  // namespace
