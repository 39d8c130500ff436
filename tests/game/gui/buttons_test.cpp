/*
 * Drives the shell's two screen buttons one frame at a time through UpdateButtons, setting the
 * global mouse position and left button state before each frame. The tests check the button
 * picture, clicks reported on release, which button wins where they overlap, the fade counter
 * between the normal and pressed looks, and what is drawn on an 800 pixel wide screen cleared to a
 * green table colour.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/gui/gui.h"
#include "platform/gfx/gfx.h"

using namespace velva::game;
namespace gfx = velva::gfx;

namespace {

constexpr gfx::Color kTable = gfx::RGB(0, 128, 0);

// The shell's two buttons; every frame sets the input and runs the update.
class ButtonsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gfx::LoadFont(3, "Arial", 10);
    ResetGui();
    // Black is the transparent colour, so the picture's black corners leave the table showing.
    SetGuiTransparentColour(0, 0, 0);
    AddScreenButtons();
    mouse = {0, 0};
    mouseLeft = 0;
  }
  void TearDown() override { ResetGui(); }

  // Returns the button clicked in this frame, or -1 for none.
  int Frame(int x, int y, int left) {
    mouse = {x, y};
    mouseLeft = left;
    gfx::ClearScreen(kTable);
    UpdateButtons(state);
    return state.clicked;
  }

  static gfx::Color Screen(int x, int y) { return gfx::ScreenPixels()[y * 800 + x] & 0xffffff; }

  GameState state;
};

}  // namespace

TEST_F(ButtonsTest, PictureHoldsNormalAndDarkerPressedLooks) {
  // The sprite is 110 by 50: rows 0 to 24 hold the normal look, rows 25 to 49 the pressed one, and
  // both have black corners.
  const gfx::Sprite* s = buttonList[0].sprite;
  ASSERT_EQ(gfx::SpriteWidth(s), 110);
  ASSERT_EQ(gfx::SpriteHeight(s), 50);
  auto at = [s](int x, int y) { return gfx::SpritePixels(s)[y * 110 + x] & 0xffffff; };
  EXPECT_EQ(at(100, 4), gfx::RGB(200, 200, 200));
  EXPECT_EQ(at(100, 29), gfx::RGB(182, 182, 182));  // 200 / 1.1 rounded
  EXPECT_EQ(at(0, 0), 0u);
  EXPECT_EQ(at(0, 25), 0u);
  EXPECT_EQ(at(1, 25), gfx::RGB(158, 158, 158)) << "sunken outer ring has the small offset";
  int text = 0;  // dark lettering on the light face
  for (int y = 4; y < 21; ++y)
    for (int x = 4; x < 106; ++x) text += gfx::Green(at(x, y)) < 100;
  EXPECT_GT(text, 5) << "the label was not drawn";
}

TEST_F(ButtonsTest, ClickCountsOnReleaseOverTheButton) {
  MoveButton(0, 360, 500);
  EXPECT_EQ(Frame(400, 510, 1), -1);
  EXPECT_EQ(Frame(400, 510, 1), -1) << "holding is no click";
  // A click is reported only on the frame the button is released with the pointer over it,
  // wherever the press happened.
  EXPECT_EQ(Frame(400, 510, 0), 0);
  EXPECT_EQ(Frame(400, 510, 0), -1) << "the click lasts one frame";

  EXPECT_EQ(Frame(100, 100, 1), -1);  // pressed elsewhere, released over the button
  EXPECT_EQ(Frame(400, 510, 0), 0);

  EXPECT_EQ(Frame(400, 510, 1), -1);  // pressed over it, released elsewhere
  EXPECT_EQ(Frame(600, 300, 0), -1);
}

TEST_F(ButtonsTest, ParkedButtonsCannotBeHitAndTheLastListedWins) {
  // As added, neither button reaches rows 0 to 2 at x 20.
  for (int y : {0, 1, 2}) {
    Frame(20, y, 1);
    EXPECT_EQ(Frame(20, y, 0), -1) << "parked button clicked at y " << y;
  }
  MoveButton(0, 100, 100);
  MoveButton(1, 150, 100);
  // Both buttons, 110 pixels wide, cover (160, 110), and the later one in the list is reported.
  Frame(160, 110, 1);
  EXPECT_EQ(Frame(160, 110, 0), 1);
}

TEST_F(ButtonsTest, PressedLookFadesInAndOut) {
  MoveButton(0, 100, 100);
  std::vector<int> fades;
  for (int i = 0; i < 6; ++i) {
    Frame(120, 110, 1);
    fades.push_back(buttonList[0].fade);
  }
  Frame(120, 110, 0);
  fades.push_back(buttonList[0].fade);
  Frame(500, 500, 0);
  fades.push_back(buttonList[0].fade);
  // Holding adds 50 per frame up to 255; the fade then drops by 50 on the release frame and by 35
  // on the next, away from the button.
  EXPECT_EQ(fades, (std::vector<int>{50, 100, 150, 200, 250, 255, 205, 170}));
  // Five more frames bring 170 down to 0.
  for (int i = 0; i < 5; ++i) Frame(500, 500, 0);
  EXPECT_EQ(buttonList[0].fade, 0);
}

TEST_F(ButtonsTest, DrawsTheLookForItsFadeAndLeavesCornersOut) {
  MoveButton(0, 200, 300);
  Frame(0, 0, 0);
  EXPECT_EQ(Screen(300, 304), gfx::RGB(200, 200, 200));
  EXPECT_EQ(Screen(200, 300), kTable) << "black corner drawn";
  // Six held frames take the fade to 255, so only the pressed look shows.
  for (int i = 0; i < 6; ++i) Frame(210, 310, 1);
  EXPECT_EQ(Screen(300, 304), gfx::RGB(182, 182, 182));
  Frame(210, 310, 0);  // fade 205: a blend of both looks
  const int g = gfx::Green(Screen(300, 304));
  EXPECT_GT(g, 182);
  EXPECT_LT(g, 200);
}
