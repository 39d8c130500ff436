// The whole game in its real Win32 window, run in this process as
// velvadeck.exe runs it (the shell's frame loop on a Win32Host; the started
// program is tested in tests/game/crash), played as a player does: a game
// chosen through the menu bar (the item's id as a click on it delivers it), a
// FreeCell card dragged with mouse messages at the card's client position
// (from the game's state), F2 and Ctrl+Q typed through the system's keyboard
// input, and the preferences file the orderly end writes.
// Before <windows.h>, which defines RGB.
#include "tests/game/shell/win32_screen_picture.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/crash/crash_guard.h"
#include "game/games/freecell/freecell_rules.h"
#include "game/model/deck.h"
#include "game/prefs/fast_preferences.h"
#include "game/shell/menu.h"
#include "game/shell/shell.h"
#include "game/shell/win32/win32_host.h"
#include "tests/support/state_lines.h"
#include "tests/support/temp_folder.h"

using namespace velva::game;
namespace headless = velva::game::testing::headless;
namespace fs = std::filesystem;

namespace {

constexpr int kCardW = 72, kCardH = 96;

std::wstring TitleOf(HWND window) {
  wchar_t text[128] = {};
  GetWindowTextW(window, text, 128);
  return text;
}

// The item at `position` of the bar's menu `menu`, as the system keeps it.
struct MenuItem {
  bool found = false;
  UINT id = 0;
  std::wstring text;
};

MenuItem ItemOf(HWND window, int menu, UINT position) {
  MenuItem item;
  wchar_t text[64] = {};
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_ID | MIIM_STRING;
  info.dwTypeData = text;
  info.cch = 64;
  item.found = GetMenuItemInfoW(GetSubMenu(GetMenu(window), menu), position, TRUE, &info) != 0;
  item.id = info.wID;
  item.text = text;
  return item;
}

void Press(WORD key, bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  SendInput(1, &input, sizeof input);
}

void Type(WORD key, bool ctrl) {
  if (ctrl) Press(VK_CONTROL, true);
  Press(key, true);
  Press(key, false);
  if (ctrl) Press(VK_CONTROL, false);
}

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

class Win32Game : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.path().empty());
    previous_ = fs::current_path();
    fs::current_path(folder_.path());  // the preferences file lands here
    InstallCrashGuard(true, "");
    ProgramStart();
    SetIdleSaving(true);  // as the program's window runs
    SeedRandom(7);
    ASSERT_TRUE(InitShell(host_));
    window_ = host_.Window();
    SetForegroundWindow(window_);
  }
  void TearDown() override { fs::current_path(previous_); }

  void Frames(int n) {
    for (int i = 0; i < n && !quitRequested; ++i) RunFrame();
  }
  // Frames for about `ms` milliseconds (flights and deals come to rest).
  void FramesFor(int ms) {
    const DWORD end = GetTickCount() + DWORD(ms);
    while (GetTickCount() < end && !quitRequested) RunFrame();
  }
  // Frames until `done` holds (at most about five seconds).
  template <typename Done>
  bool FramesUntil(Done done) {
    for (int i = 0; i < 300 && !done(); ++i) Frames(1);
    return done();
  }

  // A press at `from`, the pointer carried in steps, a release at `to`.
  void Drag(POINT from, POINT to) {
    PostMessageW(window_, WM_MOUSEMOVE, 0, At(from.x, from.y));
    Frames(1);
    PostMessageW(window_, WM_LBUTTONDOWN, MK_LBUTTON, At(from.x, from.y));
    Frames(2);
    for (int step = 1; step <= 4; ++step) {
      const int x = from.x + (to.x - from.x) * step / 4, y = from.y + (to.y - from.y) * step / 4;
      PostMessageW(window_, WM_MOUSEMOVE, MK_LBUTTON, At(x, y));
      Frames(1);
    }
    PostMessageW(window_, WM_LBUTTONUP, 0, At(to.x, to.y));
    Frames(2);
  }

  velva::testing::TempFolder folder_{"velva_wingame_"};
  fs::path previous_;
  Win32Host host_{1};
  HWND window_ = nullptr;
};

TEST_F(Win32Game, MenuMouseAndKeysPlayAndTheEndSavesThePreferences) {
  EXPECT_EQ(TitleOf(window_), L"Velvadeck 0.15. : FreeCell");
  // The program's icon in both sizes: title bar, Alt+Tab and task bar.
  EXPECT_NE(GetClassLongPtrW(window_, GCLP_HICON), 0);
  EXPECT_NE(GetClassLongPtrW(window_, GCLP_HICONSM), 0);

  // "Pyramid 13" and then "FreeCell" again, each by its item in "Spiele".
  const MenuItem pyramid = ItemOf(window_, 1, 1), freecell = ItemOf(window_, 1, 0);
  ASSERT_TRUE(pyramid.found && freecell.found);
  EXPECT_EQ(pyramid.id, 101u);
  EXPECT_EQ(pyramid.text, L"Pyramid 13");
  EXPECT_EQ(freecell.id, 100u);
  PostMessageW(window_, WM_COMMAND, MAKEWPARAM(pyramid.id, 0), 0);
  EXPECT_TRUE(FramesUntil([&] { return TitleOf(window_) == L"Velvadeck 0.15. : Pyramid 13"; }));
  PostMessageW(window_, WM_COMMAND, MAKEWPARAM(freecell.id, 0), 0);
  EXPECT_TRUE(FramesUntil([&] { return TitleOf(window_) == L"Velvadeck 0.15. : FreeCell"; }));
  Frames(3);

  // The top card of the first column into the first free cell.
  std::string state = StateLine();
  const std::vector<headless::Slot> column = headless::Pile(state, "columns");  // the first column
  ASSERT_EQ(column.size(), 7u) << state;
  ASSERT_EQ(headless::Pile(state, "cells").at(0).card, -1) << state;
  const headless::Slot top = column.back();
  const Point cell = CellPosition(0);
  Drag({top.x + kCardW / 2, top.y + kCardH - 10}, {cell.x + kCardW / 2, cell.y + kCardH / 2});
  state = StateLine();
  EXPECT_EQ(headless::Pile(state, "columns").size(), 6u) << state;
  EXPECT_EQ(headless::Pile(state, "cells").at(0).card, top.card) << state;

  // F2 deals anew: the cell is empty again.
  Type(VK_F2, false);
  EXPECT_TRUE(FramesUntil([] { return headless::Pile(StateLine(), "cells").at(0).card == -1; }))
      << StateLine();
  EXPECT_EQ(headless::Pile(StateLine(), "columns").size(), 7u);

  // Ctrl+Q ends the frame loop; the orderly end writes the file.
  Type('Q', true);
  EXPECT_TRUE(FramesUntil([] { return quitRequested; }));
  ShutdownShell();
  FastPreferences saved;
  ASSERT_TRUE(saved.LoadFile("velvapyramid.pref"));
  EXPECT_EQ(saved.GetString("last_game"), "FreeCell");
  EXPECT_EQ(saved.GetDataSize("last_time"), 4u);
  for (const char* game : {"FreeCell", "Pyramid 13"}) {
    const std::string key = std::string("statistic:") + game;
    ASSERT_EQ(saved.GetDataSize(key), 148u) << key;
    const uint8_t* block = saved.GetData(key);
    EXPECT_EQ(std::vector<uint8_t>(block, block + 148), std::vector<uint8_t>(148, 0))
        << key << ": no score kept in either game yet";
  }
}

// Every item of "Spiele" starts its game; the title follows. With
// VELVA_FIGURES set, each game's window is also written as a picture.
TEST_F(Win32Game, EveryGameStartsFromItsMenuItem) {
  const char* names[] = {"FreeCell", "Pyramid 13", "Pyramid HiLo", "Fast15", "Concentration"};
  const std::string figures = velva::game::testing::FiguresFolder();
  for (UINT position = 0; position < 5; ++position) {
    const std::string name = names[position];
    const MenuItem item = ItemOf(window_, 1, position);
    ASSERT_TRUE(item.found) << name;
    EXPECT_EQ(item.id, 100 + position) << name;
    EXPECT_EQ(item.text, std::wstring(name.begin(), name.end()));
    PostMessageW(window_, WM_COMMAND, MAKEWPARAM(item.id, 0), 0);
    const std::wstring title = L"Velvadeck 0.15. : " + std::wstring(name.begin(), name.end());
    EXPECT_TRUE(FramesUntil([&] { return TitleOf(window_) == title; })) << name;
    EXPECT_EQ(StateLine().rfind("{\"game\":\"" + name + "\"", 0), 0u) << StateLine();
    if (figures.empty()) continue;
    FramesFor(1500);
    RECT outer{};
    GetWindowRect(window_, &outer);
    EXPECT_TRUE(velva::game::testing::SaveScreenPicture(outer, figures + "game" + std::to_string(position + 1) + ".png"));
  }
}

}  // namespace
