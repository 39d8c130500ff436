/*
 * Runs the help page against a screen cleared to table green and checks the translucent panel, the
 * white title, the black lines at their own positions, one call of the picture callback, and where
 * the OK button is put. The page reads state.clicked as left by the previous frame's button
 * update. An OK click switches to SCREEN_PLAY and parks OK above the screen at y -35. SkipHelpPage
 * and CloseOnOk close the same way for games without a page and for other pages.
 */
#include "game/gui/help_page.h"

#include <gtest/gtest.h>

#include "game/gui/gui.h"
#include "platform/gfx/gfx.h"

using namespace velva::game;
namespace gfx = velva::gfx;

namespace {

constexpr gfx::Color kTable = gfx::RGB(0, 128, 0);

int picturesDrawn = 0;
// Counts calls so a test can check the page draws its pictures once per frame.
void DrawPictures() { ++picturesDrawn; }

constexpr HelpLine kLines[] = {{40, 70, "Erste Zeile"}, {300, 200, "Zweite"}};

class HelpPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gfx::LoadFont(2, "Arial Black", 12);
    gfx::LoadFont(3, "Arial", 10);
    InitGui(gfx::RGB(142, 216, 124));
    ResetGui();
    AddScreenButtons();
    picturesDrawn = 0;
    state.screen = SCREEN_HELP;
    // -1 means no button was clicked in the previous frame.
    state.clicked = -1;
  }
  void TearDown() override { ResetGui(); }

  // ShowHelpPage runs between Start3D and Stop3D, and drawing is stopped afterwards.
  void Show() {
    gfx::ClearScreen(kTable);
    gfx::Start3D();
    ShowHelpPage(state, {"Titel", kLines, DrawPictures});
    gfx::Stop3D();
    gfx::StopDrawing();
  }

  static gfx::Color Screen(int x, int y) { return gfx::ScreenPixels()[y * 800 + x] & 0xffffff; }

  // Pixels of exactly this colour in the w x h box at (x, y).
  static int Count(gfx::Color colour, int x, int y, int w, int h) {
    int n = 0;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) n += Screen(i, j) == colour;
    return n;
  }

  GameState state;
};

TEST_F(HelpPageTest, PanelTitleLinesAndPicturesWithOkBelow) {
  Show();
  const gfx::Color panel = Screen(700, 450);
  EXPECT_GT(gfx::Red(panel), 100) << "the white panel lightens the table";
  EXPECT_EQ(Screen(795, 560), kTable) << "outside the panel";
  EXPECT_GT(Count(gfx::RGB(255, 255, 255), 100, 20, 100, 20), 10) << "the title";
  EXPECT_GT(Count(gfx::RGB(0, 0, 0), 40, 70, 120, 20), 10) << "the first line";
  EXPECT_GT(Count(gfx::RGB(0, 0, 0), 300, 200, 80, 20), 10) << "the second, where it was put";
  EXPECT_EQ(picturesDrawn, 1);
  EXPECT_EQ(state.screen, SCREEN_HELP);
  EXPECT_EQ(buttonList[OK_BUTTON].x, 360);
  EXPECT_EQ(buttonList[OK_BUTTON].y, 500);
}

TEST_F(HelpPageTest, OnlyAnOkClickOfThePreviousFrameClosesIt) {
  // Set before Show as the click of the previous frame; Cancel must not close the page.
  state.clicked = CANCEL_BUTTON;
  Show();
  EXPECT_EQ(state.screen, SCREEN_HELP);
  state.clicked = OK_BUTTON;
  Show();
  EXPECT_EQ(state.screen, SCREEN_PLAY);
  // x stays at 360; only y moves off screen.
  EXPECT_EQ(buttonList[OK_BUTTON].x, 360);
  EXPECT_EQ(buttonList[OK_BUTTON].y, -35) << "parked above the surface";
}

TEST_F(HelpPageTest, AGameWithoutAPageGoesBackToPlayWithOkOutOfSight) {
  MoveButton(OK_BUTTON, 360, 500);  // left there by another game's page
  SkipHelpPage(state);
  EXPECT_EQ(state.screen, SCREEN_PLAY);
  EXPECT_EQ(buttonList[OK_BUTTON].y, -35);
}

TEST_F(HelpPageTest, OtherPagesPutOkWhereTheyNeedIt) {
  state.screen = SCREEN_ABOUT;
  CloseOnOk(state, 345, 400);
  EXPECT_EQ(buttonList[OK_BUTTON].x, 345);
  EXPECT_EQ(buttonList[OK_BUTTON].y, 400);
  EXPECT_EQ(state.screen, SCREEN_ABOUT);
  state.clicked = OK_BUTTON;
  CloseOnOk(state, 345, 400);
  EXPECT_EQ(state.screen, SCREEN_PLAY);
  EXPECT_EQ(buttonList[OK_BUTTON].y, -35);
}

}  // namespace
