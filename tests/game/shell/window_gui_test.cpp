// The real window under X at other sizes than the table's: every pixel shown
// at factor 1, the scaled table with its bars after a resize and clicks that
// land on their card, the starting factor the desktop asks for, the menu
// shortcuts and keys, and a window that is minimised or covered.
#include "game/games/freecell/freecell_rules.h"
#include "game/games/freecell/freecell_undo.h"
#include "game/shell/fltk/fltk_host.h"
#include "game/shell/window_scale.h"
#include "platform/gfx/scale.h"
#include "platform/gfx/screen.h"
#include "platform/ui/desktop_dpi.h"
#include "shell_fixture.h"
#include "x_input.h"
#include "tests/support/x_clicks.h"
#include "platform/os/environment.h"
#include "platform/gfx/image.h"

#include <FL/Fl.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace velva::game::testing;
using namespace velva::game;
namespace gfx = velva::gfx;

namespace {

// The pixels the X server shows in the surface area, as 0x00BBGGRR.
std::vector<gfx::Pixel> ShownSurface(FltkHost& window) {
  int x = 0, y = 0, w = 0, h = 0;
  window.SurfaceArea(x, y, w, h);
  XSync(fl_display, False);
  window.Window()->make_current();
  std::unique_ptr<uchar[]> rgb(fl_read_image(nullptr, x, y, w, h));
  std::vector<gfx::Pixel> pixels(size_t(w) * h);
  for (size_t i = 0; rgb && i < pixels.size(); ++i) {
    pixels[i] = gfx::RGB(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
  }
  return pixels;
}

std::vector<gfx::Pixel> Front() {
  const gfx::Pixel* front = gfx::FrontPixels();
  return {front, front + gfx::SCREEN_WIDTH * gfx::SCREEN_HEIGHT};
}

std::vector<gfx::Pixel> FrontScaledTo(int w, int h) {
  std::vector<gfx::Pixel> scaled(size_t(w) * h);
  gfx::ScaleToFit(gfx::FrontPixels(), gfx::SCREEN_WIDTH, gfx::SCREEN_HEIGHT, scaled.data(), w, h,
                  gfx::RGB(50, 115, 34));
  return scaled;
}

TEST_F(ShellTest, AtFactorOneTheWindowShowsEveryPixelOfTheFrame) {
  FltkHost window(1);
  ASSERT_TRUE(InitShell(window));
  EXPECT_EQ(window.StartScale(), 1.0);
  int x = 0, y = 0, w = 0, h = 0;
  window.SurfaceArea(x, y, w, h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_EQ(y, 25);
  EXPECT_EQ(window.Window()->w(), 800);
  EXPECT_EQ(window.Window()->h(), 25 + 600 + 22);
  Frames(2);
  // The date line is the same in two frames a second apart at most; the
  // frame on screen is the last one drawn either way.
  int64_t differing = -1;
  for (int i = 0; i < 50 && differing != 0; ++i) {
    RunFrame();
    const std::vector<gfx::Pixel> shown = ShownSurface(window), front = Front();
    differing = 0;
    for (size_t p = 0; p < shown.size(); ++p) differing += shown[p] != (front[p] & 0xFFFFFF);
  }
  EXPECT_EQ(differing, 0);
}

TEST_F(ShellTest, AResizedWindowShowsTheTableScaledAndClicksLandOnTheirCards) {
  FltkHost window(1);
  ASSERT_TRUE(InitShell(window));
  Frames(2);
  // 1000 x 720 for the surface: factor 1.2 with 20-pixel bars left and right
  // (in the screen's corner: the test screen is 1024 x 768).
  window.Window()->resize(0, 0, 1000, 25 + 720 + 22);
  Frames(1);
  int x = 0, y = 0, w = 0, h = 0;
  window.SurfaceArea(x, y, w, h);
  ASSERT_EQ(w, 1000);
  ASSERT_EQ(h, 720);
  int64_t differing = -1;
  for (int i = 0; i < 50 && differing != 0; ++i) {
    RunFrame();
    const std::vector<gfx::Pixel> shown = ShownSurface(window), expected = FrontScaledTo(w, h);
    differing = 0;
    for (size_t p = 0; p < shown.size(); ++p) differing += shown[p] != (expected[p] & 0xFFFFFF);
  }
  EXPECT_EQ(differing, 0) << "the scaled frame with its bars";
  EXPECT_EQ(ShownSurface(window)[360 * 1000 + 5], gfx::RGB(50, 115, 34)) << "a bar";

  // Column 4's open card into free cell 1, pressed and let go where they are drawn.
  auto OnScreen = [&](int32_t sx, int32_t sy) {
    return std::pair{x + 20 + int(std::floor((sx + 0.5) * 1.2)), y + int(std::floor((sy + 0.5) * 1.2))};
  };
  const int32_t card = gameState.stack[4][5];
  const auto [fromX, fromY] = OnScreen(60 + 75 * 4 + 30, 120 + 30 * 5 + 40);
  SendButton(window.Window(), ButtonPress, fromX, fromY);
  for (int i = 0; i < 20 && mouseLeft == 0; ++i) Frames(1);
  EXPECT_EQ(mouse.x, 60 + 75 * 4 + 30);
  EXPECT_EQ(mouse.y, 120 + 30 * 5 + 40);
  Frames(1);
  const auto [toX, toY] = OnScreen(10 + 75 + 30, 40);
  SendButton(window.Window(), ButtonRelease, toX, toY);
  for (int i = 0; i < 20 && mouseLeft != 0; ++i) Frames(1);
  Frames(1);
  EXPECT_EQ(gameState.freeCell[1], card);
  EXPECT_EQ(gameState.stackCount[4], 5);

  // Over a bar the pointer is outside the table: the game keeps the last position.
  XWarpPointer(fl_display, 0, fl_xid(window.Window()), 0, 0, 0, 0, x + 5, y + 300);
  XFlush(fl_display);
  Frames(5);
  EXPECT_EQ(mouse.x, 10 + 75 + 30);
}

// An open menu as the X server shows it.
struct OpenedMenu {
  Window xid = 0;
  int width = 0, height = 0;
  std::vector<gfx::Pixel> pixels;  // 0x00BBGGRR
};

// The list of items FLTK has open over `main` (the largest of its menu
// windows; the open title has one too), read back from the X server.
OpenedMenu ReadOpenMenu(Fl_Window* main) {
  OpenedMenu menu;
  Fl_Window* list = nullptr;
  for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w)) {
    if (w != main && w->shown() && (!list || w->w() * w->h() > list->w() * list->h())) list = w;
  }
  if (Fl_Window* w = list) {
    XSync(fl_display, False);
    XImage* image = XGetImage(fl_display, fl_xid(w), 0, 0, w->w(), w->h(), AllPlanes, ZPixmap);
    if (!image) return menu;
    menu.xid = fl_xid(w), menu.width = w->w(), menu.height = w->h();
    for (int y = 0; y < menu.height; ++y) {
      for (int x = 0; x < menu.width; ++x) {
        const unsigned long p = XGetPixel(image, x, y);
        menu.pixels.push_back(gfx::RGB((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff));
      }
    }
    XDestroyImage(image);
  }
  return menu;
}

bool IsText(gfx::Pixel p) { return gfx::Red(p) < 80 && gfx::Green(p) < 80 && gfx::Blue(p) < 80; }

// The widest run of text-free columns between the first and the last text
// column of rows [top, bottom): the room between a label and its shortcut.
int WidestGap(const OpenedMenu& menu, int top, int bottom, int& lastTextColumn) {
  std::vector<bool> text(menu.width, false);
  for (int y = top; y < bottom; ++y) {
    for (int x = 2; x < menu.width - 2; ++x) text[x] = text[x] || IsText(menu.pixels[y * menu.width + x]);
  }
  int gap = 0, run = 0, first = -1;
  lastTextColumn = -1;
  for (int x = 0; x < menu.width; ++x) {
    if (text[x]) {
      if (first >= 0) gap = std::max(gap, run);
      first = first < 0 ? x : first;
      lastTextColumn = x;
      run = 0;
    } else {
      ++run;
    }
  }
  return gap;
}

// Saves what the player saw when VELVA_SCREENSHOTS names a folder.
void KeepScreenshot(const OpenedMenu& menu, const std::string& name) {
  const std::string folder = velva::os::EnvironmentText("VELVA_SCREENSHOTS");
  if (folder.empty() || menu.pixels.empty()) return;
  gfx::WritePng(folder + "/" + name, menu.pixels.data(), menu.width, menu.height, menu.width, false);
}

struct MenuCheck {
  Fl_Window* main;
  OpenedMenu seen;
  int pickY;  // the item clicked to close the menu, in its window
};

// Runs inside FLTK's loop while the menu is open: reads it, then clicks at
// pickY in it.
void ReadMenuAndPick(void* data) {
  auto* check = static_cast<MenuCheck*>(data);
  check->seen = ReadOpenMenu(check->main);
  if (check->seen.xid) velva::testing::Click(fl_display, check->seen.xid, 20, check->pickY);
}

// Presses the button on the menu title at x (window pixels), reads the menu
// that opens and clicks at pickY in it (an item, or outside to close it).
OpenedMenu OpenMenuAndPick(FltkHost& window, int titleX, int pickY) {
  MenuCheck check{window.Window(), {}, pickY};
  Fl::add_timeout(0.4, ReadMenuAndPick, &check);
  SendButton(window.Window(), ButtonPress, titleX, 12);
  for (int i = 0; i < 100 && !check.seen.xid; ++i) RunFrame();
  Fl::remove_timeout(ReadMenuAndPick, &check);
  return check.seen;
}

TEST_F(ShellTest, TheMenusShowTheirShortcutsApartInGermanAndTheKeysWork) {
  FltkHost window(1);
  ASSERT_TRUE(InitShell(window));
  Frames(2);

  // "Spiel": "Neu  F2" and "Beenden  Strg+Q", each shortcut at the right with
  // room before it; picking "Neu" with a click deals again.
  const int32_t firstCard = gameState.stack[0][0];
  const OpenedMenu game = OpenMenuAndPick(window, 20, 12);
  ASSERT_NE(game.xid, 0u) << "the menu opened";
  KeepScreenshot(game, "menu-spiel.png");
  for (int row = 0; row < 2; ++row) {
    const int top = 3 + row * (game.height - 6) / 2, bottom = 3 + (row + 1) * (game.height - 6) / 2;
    int last = 0;
    EXPECT_GE(WidestGap(game, top, bottom, last), 20) << "row " << row;
    EXPECT_GE(last, game.width - 16) << "row " << row << ": the shortcut ends at the right";
  }
  for (int i = 0; i < 20 && gameState.stack[0][0] == firstCard; ++i) Frames(1);
  EXPECT_NE(gameState.stack[0][0], firstCard) << "\"Neu\" was chosen";

  const OpenedMenu info = OpenMenuAndPick(window, 120, 200);  // below both items: nothing chosen
  ASSERT_NE(info.xid, 0u);
  KeepScreenshot(info, "menu-info.png");
  int last = 0;
  EXPECT_GE(WidestGap(info, 3, info.height / 2, last), 20) << "\"Hilfe  F1\"";
  Frames(3);
  EXPECT_EQ(gameState.screen, SCREEN_PLAY);

  // A card into a free cell, taken back with Ctrl+Z.
  const int32_t card = gameState.stack[4][5];
  SendButton(window.Window(), ButtonPress, 60 + 75 * 4 + 30, 25 + 120 + 30 * 5 + 40);
  for (int i = 0; i < 20 && mouseLeft == 0; ++i) Frames(1);
  Frames(1);
  SendButton(window.Window(), ButtonRelease, 10 + 30, 25 + 40);
  for (int i = 0; i < 20 && mouseLeft != 0; ++i) Frames(1);
  Frames(1);
  ASSERT_EQ(gameState.freeCell[0], card);
  SendKey(window.Window(), XK_z, ControlMask);
  for (int i = 0; i < 20 && gameState.freeCell[0] == card; ++i) Frames(1);
  EXPECT_EQ(gameState.freeCell[0], -1);
  EXPECT_EQ(gameState.stack[4][5], card);

  const int32_t dealt = gameState.stack[0][0];
  SendKey(window.Window(), XK_F2);
  for (int i = 0; i < 20 && gameState.stack[0][0] == dealt; ++i) Frames(1);
  EXPECT_NE(gameState.stack[0][0], dealt);

  SendKey(window.Window(), XK_F1);
  for (int i = 0; i < 20 && gameState.screen != SCREEN_HELP; ++i) Frames(1);
  EXPECT_EQ(gameState.screen, SCREEN_HELP);

  SendKey(window.Window(), XK_q, ControlMask);
  for (int i = 0; i < 20 && !quitRequested; ++i) RunFrame();
  EXPECT_TRUE(quitRequested);
  ShutdownShell();
}

TEST_F(ShellTest, TheWindowsClassIsTheGames) {
  FltkHost window(1);
  ASSERT_TRUE(InitShell(window));
  Frames(2);
  XClassHint hint{};
  ASSERT_TRUE(XGetClassHint(fl_display, fl_xid(window.Window()), &hint));
  EXPECT_STREQ(hint.res_name, "velvadeck");
  EXPECT_STREQ(hint.res_class, "Velvadeck");
  XFree(hint.res_name);
  XFree(hint.res_class);
}

TEST_F(ShellTest, MinimisedOrCoveredTheWindowCannotBeSeen) {
  FltkHost window(1);
  ASSERT_TRUE(InitShell(window));
  Frames(3);
  auto VisibleWithin = [&](bool wanted) {
    for (int i = 0; i < 50 && window.ReadInput().visible != wanted; ++i) {
      XSync(fl_display, False);
      Fl::wait(0.02);
    }
    return window.ReadInput().visible == wanted;
  };
  ASSERT_TRUE(VisibleWithin(true));

  // A window manager minimises by unmapping.
  XUnmapWindow(fl_display, fl_xid(window.Window()));
  EXPECT_TRUE(VisibleWithin(false));
  XMapWindow(fl_display, fl_xid(window.Window()));
  EXPECT_TRUE(VisibleWithin(true));

  // Another window over all of it.
  Fl_Window cover(window.Window()->x() - 10, window.Window()->y() - 10, window.Window()->w() + 20,
                  window.Window()->h() + 20);
  cover.end();
  cover.show();
  EXPECT_TRUE(VisibleWithin(false));
  cover.hide();
  EXPECT_TRUE(VisibleWithin(true));

  // Out of sight at rest, the date line waits; seen again, it is drawn at once.
  SetIdleSaving(true);
  Frames(3);
  XUnmapWindow(fl_display, fl_xid(window.Window()));
  ASSERT_TRUE(VisibleWithin(false));
  Frames(3);  // the change is drawn, the table settles
  const std::vector<gfx::Pixel> hidden = Front();
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1200);
  while (std::chrono::steady_clock::now() < until) RunFrame();
  EXPECT_EQ(Front(), hidden) << "a second went by out of sight: nothing drawn";
  XMapWindow(fl_display, fl_xid(window.Window()));
  ASSERT_TRUE(VisibleWithin(true));
  RunFrame();
  EXPECT_NE(Front(), hidden) << "seen again: the date line of now at once";
}

// Sets (or with an empty text removes) the root window's resource database.
void SetRootResources(const std::string& text) {
  const ::Window root = RootWindow(fl_display, fl_screen);
  if (text.empty()) {
    XDeleteProperty(fl_display, root, XA_RESOURCE_MANAGER);
  } else {
    XChangeProperty(fl_display, root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
  }
  XSync(fl_display, False);
}

TEST_F(ShellTest, TheWindowOpensAtTheDesktopScaleButStaysOnTheScreen) {
  ASSERT_TRUE(velva::ui::XftDpi() >= 0);  // opens the display
  SetRootResources("Xft.antialias:\t1\nXft.dpi:\t144\n");
  EXPECT_EQ(velva::ui::XftDpi(), 144.0);
  int workX = 0, workY = 0, workWidth = 0, workHeight = 0;
  Fl::screen_work_area(workX, workY, workWidth, workHeight);
  const double fitted = FitScaleToWorkArea(1.5, 800, 600, {47, 8, 40}, workWidth, workHeight);
  {
    FltkHost window;
    ASSERT_TRUE(InitShell(window));
    EXPECT_DOUBLE_EQ(window.StartScale(), fitted);
    EXPECT_LE(fitted, 1.5);
    EXPECT_EQ(window.Window()->w(), Scaled(800, fitted));
    EXPECT_LE(window.Window()->h() + 40, workHeight);
    int x = 0, y = 0, w = 0, h = 0;
    window.SurfaceArea(x, y, w, h);
    EXPECT_EQ(w, Scaled(800, fitted));
    EXPECT_EQ(h, Scaled(600, fitted));
    Frames(2);
  }
  SetRootResources("Xft.dpi:\t96\n");
  EXPECT_EQ(velva::ui::XftDpi(), 96.0);
  SetRootResources("");
  EXPECT_EQ(velva::ui::XftDpi(), 0.0);
}

TEST_F(ShellTest, GdkScaleAndTheCommandLineSetTheStartingFactor) {
  setenv("GDK_SCALE", "1.1", 1);
  {
    ProgramStart();
    FltkHost window;
    ASSERT_TRUE(InitShell(window));
    EXPECT_DOUBLE_EQ(window.StartScale(), 1.1);
  }
  {
    ProgramStart();
    FltkHost window(1.05);  // the command line is stronger
    ASSERT_TRUE(InitShell(window));
    EXPECT_DOUBLE_EQ(window.StartScale(), 1.05);
    EXPECT_EQ(window.Window()->w(), 840);
  }
  unsetenv("GDK_SCALE");
}

}  // namespace
