// The whole velvadeck.exe with its window: deliberate faults in its frames
// (--fault) open the error dialog over the game window; the report names the
// exception and the faulting statement's source file and line, read from the
// line table shipped beside the program; after "&Continue" the game goes on
// and ends in order.
// Before <windows.h>, which defines RGB.
#include "tests/game/shell/win32_screen_picture.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/crash/win32/crash_dialog_ids.h"
#include "platform/os/process.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
namespace os = velva::os;
using namespace velva::game;

// The line of crash_guard.cpp whose statement faults on purpose.
int SourceLineOf(const std::string& statement) {
  std::ifstream source(fs::path(VELVA_TEST_DATA_DIR) / ".." / ".." / "game" / "crash" / "crash_guard.cpp");
  int number = 0;
  for (std::string line; std::getline(source, line);) {
    ++number;
    if (line.find(statement) != std::string::npos) return number;
  }
  return -1;
}

// The text of a control of another process: asked for with WM_GETTEXT, which
// the system carries across.
std::wstring TextOf(HWND control) {
  wchar_t text[4096] = {};
  SendMessageW(control, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text));
  return text;
}

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }  // ASCII here

HWND WaitForWindow(const wchar_t* windowClass) {
  for (int i = 0; i < 1500; ++i, Sleep(10)) {
    HWND window = FindWindowW(windowClass, nullptr);
    if (window != nullptr && IsWindowVisible(window)) return window;
  }
  return nullptr;
}

void WaitUntilGone(HWND window) {
  for (int i = 0; i < 500 && IsWindow(window); ++i) Sleep(10);
}

// A left click at the centre of the dialog's button, as the mouse makes it.
void Click(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  RECT box;
  GetClientRect(button, &box);
  const LPARAM centre = MAKELPARAM(box.right / 2, box.bottom / 2);
  PostMessageW(button, WM_MOUSEMOVE, 0, centre);
  PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, centre);
  PostMessageW(button, WM_LBUTTONUP, 0, centre);
}

struct Seen {
  bool ownedByGame = false;
  std::wstring title, message;
  std::string report;
};

// The dialog that is open now: what it shows, then "&Continue".
Seen ReadAndContinue(HWND game) {
  Seen seen;
  HWND dialog = WaitForWindow(kCrashDialogClass);
  if (dialog == nullptr) return seen;
  seen.ownedByGame = GetWindow(dialog, GW_OWNER) == game;
  seen.title = TextOf(dialog);
  seen.message = TextOf(GetDlgItem(dialog, kCrashMessageId));
  seen.report = Narrow(TextOf(GetDlgItem(dialog, kCrashReportId)));
  if (const std::string figures = velva::game::testing::FiguresFolder(); !figures.empty()) {
    RECT shown{}, box{};  // the game window with the dialog over it
    GetWindowRect(game, &shown);
    GetWindowRect(dialog, &box);
    UnionRect(&shown, &shown, &box);
    Sleep(300);  // painted
    velva::game::testing::SaveScreenPicture(shown, figures + "error_dialog_" + seen.report.substr(0, 10) + ".png");
  }
  Click(dialog, kCrashContinueId);
  WaitUntilGone(dialog);
  return seen;
}

TEST(ProgramFault, DialogNamesTheFaultAndItsSourceLineAndTheGameGoesOn) {
  const std::string program = fs::absolute(fs::path(VELVADECK_PROGRAM)).make_preferred().string();
  ASSERT_TRUE(fs::exists(program + ".lines")) << "the line table is made beside the program";
  velva::testing::TempFolder folder("velva_fault_");
  os::ProcessCommand command;
  command.arguments = {program, "--seed", "3", "--fault", "access,divide"};
  command.workingFolder = folder.path().string();
  os::Process game;
  ASSERT_TRUE(game.Start(command)) << game.StartError();
  HWND window = WaitForWindow(L"VelvadeckWindow");
  ASSERT_NE(window, nullptr);

  const struct {
    const char* head;
    const char* statement;
  } faults[] = {
      {"0xC0000005\r\n\tAccess violation", "*reinterpret_cast<volatile int*>(unmappedAddress) = 1;"},
      {"0xC0000094\r\n\tInteger division by zero", "quotient = dividend / zero;"},
  };
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.head);
    const Seen seen = ReadAndContinue(window);
    EXPECT_TRUE(seen.ownedByGame);
    EXPECT_EQ(seen.title, L"Velvadeck V0.15. [RunTime-Error]");
    EXPECT_EQ(seen.message, L"An Error occured while running 'velvadeck.exe'");
    EXPECT_EQ(seen.report.rfind(fault.head, 0), 0u) << seen.report;
    const std::string where = "\r\nLine:\t" + std::to_string(SourceLineOf(fault.statement)) +
                              "\r\nModul:\tgame/crash/crash_guard.cpp\r\n";
    EXPECT_NE(seen.report.find(where), std::string::npos) << seen.report;
  }

  // Still running: the menu's "Beenden" ends it in order, and the end saves.
  ASSERT_TRUE(IsWindow(window));
  PostMessageW(window, WM_COMMAND, MAKEWPARAM(2, 0), 0);
  ASSERT_TRUE(game.Wait(20000));
  EXPECT_TRUE(game.End().exited);
  EXPECT_EQ(game.End().exitCode, 0);
  EXPECT_TRUE(fs::exists(folder.path() / "velvapyramid.pref"));
}

}  // namespace
