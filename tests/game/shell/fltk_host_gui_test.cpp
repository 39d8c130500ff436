// The real window under X: it opens with its menu bar, a menu choice reaches
// the frame loop, and closing the window ends the run through the shutdown.
#include "game/shell/fltk/fltk_host.h"
#include "game/shell/menu.h"
#include "platform/gfx/screen.h"
#include "shell_fixture.h"
#include "x_input.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/keysym.h>

#include <algorithm>

using namespace velva::game::testing;
using namespace velva::game;
namespace gfx = velva::gfx;

namespace {

TEST_F(ShellTest, RealWindowMenuAndClose) {
  FltkHost window;
  ASSERT_TRUE(InitShell(window));
  ASSERT_NE(window.Window(), nullptr);
  EXPECT_TRUE(window.Window()->shown());
  EXPECT_STREQ(window.Window()->label(), "Velvadeck 0.15. : FreeCell");
  Frames(3);

  // What the window shows is the surface: read it back from the X server. The
  // server maps and exposes the window in its own time, so give it frames.
  const gfx::Pixel expected = gfx::FrontPixels()[100 * gfx::SCREEN_WIDTH];
  uchar pixel[3] = {0, 0, 0};
  for (int i = 0; i < 100 && pixel[1] == 0; ++i) {
    Frames(1);
    XSync(fl_display, False);
    window.Window()->make_current();
    uchar* shown = fl_read_image(nullptr, 0, 25 + 100, 1, 1);
    ASSERT_NE(shown, nullptr);
    std::copy(shown, shown + 3, pixel);
    delete[] shown;
  }
  EXPECT_NEAR(pixel[0], gfx::Red(expected), 8);
  EXPECT_NEAR(pixel[1], gfx::Green(expected), 8);

  // The real pointer moved over the surface reaches the game in surface pixels.
  XWarpPointer(fl_display, 0, fl_xid(window.Window()), 0, 0, 0, 0, 400, 25 + 300);
  XFlush(fl_display);
  for (int i = 0; i < 20 && !(mouse.x == 400 && mouse.y == 300); ++i) Frames(1);
  EXPECT_EQ(mouse.x, 400);
  EXPECT_EQ(mouse.y, 300);

  // FreeCell with the mouse: column 4's open card into free cell 1.
  const int32_t card = gameState.stack[4][5];
  SendButton(window.Window(), ButtonPress, 60 + 75 * 4 + 30, 25 + 120 + 30 * 5 + 40);
  for (int i = 0; i < 20 && mouseLeft == 0; ++i) Frames(1);
  Frames(1);
  SendButton(window.Window(), ButtonRelease, 10 + 75 + 30, 25 + 40);
  for (int i = 0; i < 20 && mouseLeft != 0; ++i) Frames(1);
  Frames(1);
  EXPECT_EQ(gameState.freeCell[1], card);
  EXPECT_EQ(gameState.stackCount[4], 5);

  Fl_Menu_Bar* bar = window.MenuBarWidget();
  ASSERT_NE(bar, nullptr);
  const Fl_Menu_Item* about = bar->find_item("Info/\xc3\x9c" "ber");
  ASSERT_NE(about, nullptr);
  bar->picked(about);
  Frames(1);
  EXPECT_EQ(gameState.screen, SCREEN_ABOUT);

  const Fl_Menu_Item* probeItem = bar->find_item("Spiele/Probe");
  ASSERT_NE(probeItem, nullptr);
  bar->picked(probeItem);
  Frames(1);
  EXPECT_EQ(gameState.name, "Probe");
  EXPECT_STREQ(window.Window()->label(), "Velvadeck 0.15. : Probe");

  window.Window()->do_callback();  // the window's close box
  RunFrameLoop();
  EXPECT_TRUE(quitRequested);
  ShutdownShell();
  EXPECT_TRUE(PreferencesWritten());
}

}  // namespace

namespace {

TEST_F(ShellTest, EscapeKeyInTheRealWindowEndsTheRun) {
  FltkHost window;
  ASSERT_TRUE(InitShell(window));
  Frames(2);
  SendKey(window.Window(), XK_Escape);
  for (int i = 0; i < 30 && !quitRequested; ++i) RunFrame();
  EXPECT_TRUE(quitRequested);
  EXPECT_EQ(window.Window()->shown(), true);  // Escape is a key here, not a close request
  ShutdownShell();
  EXPECT_TRUE(PreferencesWritten());
}

// The game's message box (the cleared pyramid's "You Win !!") has one
// button, "OK", which a click answers.
TEST_F(ShellTest, MessageBoxSaysOkAndAClickAnswersIt) {
  FltkHost host;
  struct Seen {
    std::vector<std::string> labels;
  } seen;
  Fl::add_timeout(0.3, [](void* data) {
    Fl_Window* box = Fl::modal();
    if (!box) return;
    for (int i = 0; i < box->children(); ++i) {
      auto* b = dynamic_cast<Fl_Button*>(box->child(i));
      if (!b) continue;
      static_cast<Seen*>(data)->labels.push_back(b->label());
      SendButton(box, ButtonPress, b->x() + b->w() / 2, b->y() + b->h() / 2);
      SendButton(box, ButtonRelease, b->x() + b->w() / 2, b->y() + b->h() / 2);
    }
  }, &seen);
  host.ShowMessage("You Win !!", "Gratulation - Du hast es geschafft !!", MessageIcon::Information);
  EXPECT_EQ(seen.labels, std::vector<std::string>{"OK"});
}

}  // namespace
