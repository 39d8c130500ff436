// Frames left out at rest, and the keys: what may be left out, how long the
// window then waits, a window that cannot be seen, and the key presses that
// choose menu items or take a move back.
#include "game/shell/frame_rest.h"

#include <gtest/gtest.h>

#include "game/games/freecell/freecell_undo.h"
#include "game/shell/frame_replay.h"
#include "game/shell/menu.h"
#include "platform/gfx/screen.h"
#include "shell_fixture.h"

using namespace velva::game::testing;
using namespace velva::game;
namespace gfx = velva::gfx;

namespace {

FrameInput Input(int32_t x, const std::string& dateLine = "11.04.2007  -  15:54:47") {
  FrameInput input;
  input.mouse = {x, 300};
  input.dateLine = dateLine;
  return input;
}

TEST(FrameRestTest, OnlyFramesAfterSettledStillFramesWithTheSameInputAreLeftOut) {
  FrameRest rest;
  EXPECT_FALSE(rest.MayLeaveOut(Input(10), false)) << "nothing drawn yet";
  rest.Drawn(Input(10), true);
  EXPECT_FALSE(rest.MayLeaveOut(Input(10), false)) << "a game may still act on the last frame";
  rest.Drawn(Input(10), true);
  EXPECT_TRUE(rest.MayLeaveOut(Input(10), false));

  EXPECT_FALSE(rest.MayLeaveOut(Input(11), false)) << "the pointer moved";
  EXPECT_FALSE(rest.MayLeaveOut(Input(10), true)) << "a window event waits";
  EXPECT_FALSE(rest.MayLeaveOut(Input(10, "11.04.2007  -  15:54:48"), false)) << "next second";
  FrameInput hidden = Input(10, "11.04.2007  -  15:54:48");
  hidden.visible = false;
  EXPECT_FALSE(rest.MayLeaveOut(hidden, false)) << "the window just went out of sight";

  // Something moving at the end of a frame starts the settling again.
  rest.Drawn(Input(10), false);
  EXPECT_FALSE(rest.MayLeaveOut(Input(10), false));
  rest.Drawn(Input(10), true);
  EXPECT_FALSE(rest.MayLeaveOut(Input(10), false));
  rest.Drawn(Input(10), true);
  EXPECT_TRUE(rest.MayLeaveOut(Input(10), false));

  // New input that ends still counts as the first settling frame.
  rest.Drawn(Input(20), true);
  EXPECT_FALSE(rest.MayLeaveOut(Input(20), false));
  rest.Drawn(Input(20), true);
  EXPECT_TRUE(rest.MayLeaveOut(Input(20), false));

  // Out of sight, the date line does not count.
  FrameInput away = Input(20);
  away.visible = false;
  rest.Drawn(away, true);
  rest.Drawn(away, true);
  away.dateLine = "11.04.2007  -  15:59:00";
  EXPECT_TRUE(rest.MayLeaveOut(away, false));
  rest.Reset();
  EXPECT_FALSE(rest.MayLeaveOut(away, false));
}

class IdleTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(Start());
    SetIdleSaving(true);
  }

  uint64_t Shown() const { return FrameHash(gfx::FrontPixels(), gfx::SCREEN_WIDTH, gfx::SCREEN_HEIGHT); }
};

TEST_F(IdleTest, AtRestTheHostWaitsUntilTheDateLineMovesOn) {
  Frames(3);
  const int32_t drawn = host_.PresentedFrames(), rested = host_.RestedFrames();
  host_.Advance(250);  // a quarter into the second
  Frames(5);
  EXPECT_EQ(host_.PresentedFrames(), drawn);
  EXPECT_EQ(host_.RestedFrames(), rested + 5);
  EXPECT_EQ(host_.LastWaitMs(), 750);

  const uint64_t before = Shown();
  host_.Advance(750);  // the next second: one frame shows it
  Frames(3);
  EXPECT_EQ(host_.PresentedFrames(), drawn + 1);
  EXPECT_NE(Shown(), before);

  // A press is drawn at once, and so are the frames until the table settles.
  host_.MovePointer(300, 300);
  host_.SetLeft(true);
  Frames(1);
  EXPECT_EQ(host_.PresentedFrames(), drawn + 2);
  Frames(5);
  EXPECT_EQ(host_.PresentedFrames(), drawn + 3);
}

TEST_F(IdleTest, OutOfSightTheDateLineWaitsUntilTheWindowCanBeSeenAgain) {
  Frames(3);
  host_.SetVisible(false);
  Frames(3);  // the change is drawn, then the table settles
  const int32_t drawn = host_.PresentedFrames();
  for (int i = 0; i < 10; ++i) {
    host_.Advance(1000);
    Frames(1);
  }
  EXPECT_EQ(host_.PresentedFrames(), drawn) << "ten seconds out of sight, nothing drawn";
  EXPECT_EQ(host_.LastWaitMs(), 2000);

  host_.SetVisible(true);
  Frames(1);
  EXPECT_EQ(host_.PresentedFrames(), drawn + 1) << "seen again: the date line of now at once";
  const uint64_t shown = Shown();
  SetIdleSaving(false);
  Frames(1);
  EXPECT_EQ(Shown(), shown);
}

TEST_F(IdleTest, APressedButtonLookFadesInFullBeforeTheWindowRests) {
  Menu(MENU_HELP);
  host_.MovePointer(400, 510);  // OK
  host_.SetLeft(true);
  int32_t drawn = host_.PresentedFrames();
  Frames(8);  // the pressed look fades in: 50 a frame
  EXPECT_GE(host_.PresentedFrames() - drawn, 6);
  drawn = host_.PresentedFrames();
  Frames(5);
  EXPECT_LE(host_.PresentedFrames() - drawn, 2);
  host_.SetLeft(false);
  Frames(20);
  EXPECT_EQ(gameState.screen, SCREEN_PLAY);
}

TEST_F(ShellTest, KeysChooseTheirMenuItemsAndUndoReachesTheGameOnThePlayScreenOnly) {
  ASSERT_TRUE(Start());
  Menu(Game("Probe").id);
  probe.calls.clear();

  host_.QueueKey(HostKey::CtrlZ);
  Frames(1);
  host_.QueueKey(HostKey::Backspace);
  Frames(1);
  EXPECT_EQ(probe.undos, 2);

  host_.QueueKey(HostKey::F1);
  Frames(1);
  EXPECT_EQ(gameState.screen, SCREEN_HELP);
  host_.QueueKey(HostKey::CtrlZ);
  Frames(1);
  EXPECT_EQ(probe.undos, 2) << "no take-back under a page";

  host_.QueueKey(HostKey::F2);
  Frames(1);
  EXPECT_EQ(probe.calls, "Stop,Start,");

  host_.QueueKey(HostKey::CtrlQ);
  Frames(1);
  EXPECT_TRUE(quitRequested);
}

TEST_F(ShellTest, MenuShortcutsAreShownBesideTheirItemsAndNeedTheMenu) {
  const MenuBar bar = MenuModel(gameList);
  EXPECT_EQ(bar[0].items[0].shortcut, HostKey::F2);     // Neu
  EXPECT_EQ(bar[0].items[1].shortcut, HostKey::CtrlQ);  // Beenden
  EXPECT_EQ(bar[2].items[0].shortcut, HostKey::F1);     // Hilfe
  EXPECT_EQ(bar[2].items[1].shortcut, HostKey::None);   // Über
  for (const MenuItem& game : bar[1].items) EXPECT_EQ(game.shortcut, HostKey::None);
  EXPECT_EQ(MenuShortcut(HostKey::F2), MENU_NEW);
  EXPECT_EQ(MenuShortcut(HostKey::CtrlZ), 0);
  // Named as a German keyboard names them.
  EXPECT_EQ(ShortcutLabel(HostKey::CtrlQ), "Strg+Q");
  EXPECT_EQ(ShortcutLabel(HostKey::F2), "F2");
  EXPECT_EQ(ShortcutLabel(HostKey::Backspace), "R\xc3\xbc" "cktaste");
  EXPECT_EQ(ShortcutLabel(HostKey::None), "");

  host_.FailMenu();
  ASSERT_TRUE(Start());
  host_.QueueKey(HostKey::CtrlQ);
  Frames(1);
  EXPECT_FALSE(quitRequested) << "without a menu bar there is no shortcut";
}

}  // namespace
