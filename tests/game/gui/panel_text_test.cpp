/*
 * Checks the panel and text helpers on the 800 pixel wide screen. GuiPanel draws in the colour
 * given to InitGui or last set by GuiPanelColour, blended by its alpha, and does nothing before
 * InitGui. CenterText and ShadowText draw with the current drawing settings, and ShadowText leaves
 * the front colour set to the colour it was given.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/gui/draw_helpers.h"
#include "game/gui/gui.h"
#include "platform/gfx/gfx.h"

using namespace velva::game;
namespace gfx = velva::gfx;

namespace {
gfx::Color Screen(int x, int y) { return gfx::ScreenPixels()[y * 800 + x] & 0xffffff; }
}  // namespace

TEST(GuiPanel, DrawsOneTranslucentColourAndFollowsColourChanges) {
  GuiPanel(0, 0, 10, 10, 255);  // before InitGui: nothing, no crash
  InitGui(gfx::RGB(142, 216, 124));
  gfx::ClearScreen(gfx::RGB(0, 0, 0));
  gfx::Start3D();
  GuiPanel(10, 10, 780, 520, 255);
  GuiPanelColour(gfx::RGB(255, 0, 0));
  GuiPanel(300, 300, 100, 100, 128);
  gfx::Stop3D();
  EXPECT_EQ(Screen(20, 20), gfx::RGB(142, 216, 124));
  // The panel covers x 10 to 789 and y 10 to 529, so (790, 530) keeps the black background.
  EXPECT_EQ(Screen(789, 529), gfx::RGB(142, 216, 124));
  EXPECT_EQ(Screen(790, 530), gfx::RGB(0, 0, 0));
  const gfx::Color mixed = Screen(350, 350);
  // Alpha 128 over the first panel gives red about (255 + 142) / 2 and green 216 / 2, since the
  // new colour has no green.
  EXPECT_NEAR(gfx::Red(mixed), (255 + 142) / 2, 2);
  EXPECT_NEAR(gfx::Green(mixed), 216 / 2, 2);
}

TEST(CenterText, CentresBetweenTheBounds) {
  gfx::LoadFont(3, "Arial", 10);
  gfx::ClearScreen(gfx::RGB(0, 0, 0));
  gfx::StartDrawing(gfx::ScreenOutput());
  gfx::DrawingFont(gfx::FontID(3));
  gfx::DrawingMode(gfx::MODE_TRANSPARENT);
  gfx::FrontColor(gfx::RGB(255, 255, 255));
  CenterText(100, 300, 50, "Cancel");
  gfx::StopDrawing();
  int left = 800, right = -1;
  for (int y = 40; y < 80; ++y)
    for (int x = 0; x < 800; ++x)
      if (Screen(x, y) != 0) left = std::min(left, x), right = std::max(right, x);
  ASSERT_GE(right, left);
  EXPECT_NEAR((left + right) / 2.0, 200.0, 3.0);
}

TEST(ShadowText, DrawsAShadowBelowRightAndKeepsTheColour) {
  gfx::LoadFont(2, "Arial Black", 12);
  gfx::ClearScreen(gfx::RGB(0, 0, 255));
  gfx::StartDrawing(gfx::ScreenOutput());
  // Empty text draws nothing but must still leave yellow as the front colour.
  ShadowText(100, 100, "", gfx::RGB(255, 255, 0));
  EXPECT_EQ(gfx::CurrentFrontColor(), gfx::RGB(255, 255, 0));
  ShadowText(100, 100, "Hilfe", gfx::RGB(255, 255, 255));
  gfx::StopDrawing();
  int white = 0, black = 0;
  for (int y = 95; y < 140; ++y)
    for (int x = 95; x < 200; ++x) {
      white += Screen(x, y) == gfx::RGB(255, 255, 255);
      // On the blue background, black pixels can only come from the shadow.
      black += Screen(x, y) == gfx::RGB(0, 0, 0);
    }
  EXPECT_GT(white, 20);
  EXPECT_GT(black, 10);
}
