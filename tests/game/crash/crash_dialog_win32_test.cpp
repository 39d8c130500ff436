// The Win32 error dialog, pressed with real input messages from a second
// thread while the tested thread waits inside RunCrashDialog.
#include "game/crash/crash_dialog.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "game/crash/win32/crash_dialog_ids.h"

using namespace velva::game;

namespace {

// The report ends without CRLF; the dialog's text box adds one, as the report check expects.
const std::string kReport = "Exception:\t0xC0000005\r\n\tAccess violation\r\n\r\nLine:\t42";

DialogContent Content() {
  // The program name is given as UTF-8 bytes and must reach the message as the matching UTF-16
  // character.
  return {"Spiel-\xC3\xA4.exe", kReport, "mailto:a@b?subject=Error Description"};
}

// A left click at the control's centre, as the mouse makes it.
void Click(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  RECT box;
  GetClientRect(button, &box);
  // Client coordinates of the button's centre, packed low word x, high word y, as mouse messages
  // carry them.
  LPARAM centre = MAKELPARAM(box.right / 2, box.bottom / 2);
  PostMessageW(button, WM_MOUSEMOVE, 0, centre);
  PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, centre);
  // A button fires on the release only after a press inside it, so all three messages are posted
  // in order to the button itself.
  PostMessageW(button, WM_LBUTTONUP, 0, centre);
}

HWND FocusOf(HWND dialog) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  // GetFocus reports only the calling thread's focus, so the driver thread asks the dialog's own
  // thread for it.
  GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info);
  return info.hwndFocus;
}

void PressKey(HWND target, UINT key) {
  PostMessageW(target, WM_KEYDOWN, key, 1);
  // The key-up lParam sets bit 30 (the key was down) and bit 31 (it is being released) on top of a
  // repeat count of 1.
  PostMessageW(target, WM_KEYUP, key, 1u | 3u << 30);
}

// The dialog once it is shown and one of its controls has the focus.
HWND WaitForDialog() {
  // Polls for up to 500 * 10 ms = 5 s; the dialog is taken as ready only once it is visible and
  // one of its children has the focus.
  for (int i = 0; i < 500; ++i) {
    HWND dialog = FindWindowW(kCrashDialogClass, nullptr);
    if (dialog != nullptr && IsWindowVisible(dialog) && IsChild(dialog, FocusOf(dialog)))
      return dialog;
    Sleep(10);
  }
  return nullptr;
}

// Alt + letter: the button whose label marks that letter.
void PressAltLetter(HWND dialog, wchar_t letter) {
  HWND focus = FocusOf(dialog);
  // Bit 29 of lParam marks the Alt key as held, which turns the letter into a WM_SYSCHAR mnemonic
  // for the underlined button.
  PostMessageW(focus, WM_SYSKEYDOWN, VK_MENU, 1u << 29);
  PostMessageW(focus, WM_SYSCHAR, letter, 1u << 29);
  PostMessageW(focus, WM_KEYUP, VK_MENU, 1u | 3u << 30);
}

// Runs `action` on the dialog from a second thread once it is shown. A
// dialog that the action left open is closed after 3 s and fails the test.
DialogResult RunWith(const std::function<void(HWND)>& action, MainWindowHandle main = {},
                     const std::function<void(const std::string&)>& openMail = nullptr) {
  // Set by the tested thread once RunCrashDialog returns; the driver waits up to 300 * 10 ms = 3 s
  // for it.
  std::atomic<bool> done{false};
  // Written only by the driver thread and read after join, which orders the writes before the
  // reads.
  bool shown = false, leftOpen = false;
  std::thread driver([&] {
    HWND dialog = WaitForDialog();
    shown = dialog != nullptr;
    if (shown) action(dialog);
    for (int i = 0; i < 300 && !done; ++i) Sleep(10);
    leftOpen = !done;
    // Closing the dialog lets RunCrashDialog return, so a broken action fails the test instead of
    // hanging it.
    if (leftOpen && dialog != nullptr) PostMessageW(dialog, WM_CLOSE, 0, 0);
  });
  // RunCrashDialog runs its message loop on this thread, while the driver posts input from the
  // other one.
  DialogResult result = RunCrashDialog(Content(), main, openMail);
  done = true;
  driver.join();
  EXPECT_TRUE(shown) << "no dialog appeared";
  EXPECT_FALSE(leftOpen) << "the action did not close the dialog";
  return result;
}

std::wstring TextOf(HWND window) {
  // One extra character leaves room for the terminator that GetWindowTextW writes; the string is
  // then cut to the length it reports.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  int length = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<size_t>(length));
  return text;
}

RECT PlaceInDialog(HWND dialog, int id) {
  RECT place;
  GetWindowRect(GetDlgItem(dialog, id), &place);
  // GetWindowRect gives screen coordinates, and mapping the two corner points makes them relative
  // to the dialog's client area.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
  return place;
}

TEST(CrashDialogWin32, ShowsTheReportAndItsControls) {
  std::wstring title, message, report;
  RECT client{}, end{}, mail{}, cont{}, box{};
  LONG_PTR boxStyle = 0, exStyle = 0;
  HWND focus = nullptr, continueButton = nullptr;
  HICON sign = nullptr;
  DialogResult result = RunWith([&](HWND dialog) {
    title = TextOf(dialog);
    message = TextOf(GetDlgItem(dialog, kCrashMessageId));
    report = TextOf(GetDlgItem(dialog, kCrashReportId));
    GetClientRect(dialog, &client);
    end = PlaceInDialog(dialog, kCrashEndId);
    mail = PlaceInDialog(dialog, kCrashMailId);
    cont = PlaceInDialog(dialog, kCrashContinueId);
    box = PlaceInDialog(dialog, kCrashReportId);
    boxStyle = GetWindowLongPtrW(GetDlgItem(dialog, kCrashReportId), GWL_STYLE);
    exStyle = GetWindowLongPtrW(dialog, GWL_EXSTYLE);
    HWND signControl = GetDlgItem(dialog, kCrashSignId);
    sign = reinterpret_cast<HICON>(SendMessageW(signControl, STM_GETICON, 0, 0));
    focus = FocusOf(dialog);
    continueButton = GetDlgItem(dialog, kCrashContinueId);
    Click(dialog, kCrashContinueId);
  });
  EXPECT_EQ(result, DialogResult::Continue);
  EXPECT_EQ(title, L"Velvadeck V0.15. [RunTime-Error]");
  EXPECT_EQ(message, L"An Error occured while running 'Spiel-\u00E4.exe'");
  // The report arrives with one CRLF added after its last line.
  EXPECT_EQ(report, L"Exception:\t0xC0000005\r\n\tAccess violation\r\n\r\nLine:\t42\r\n");
  EXPECT_EQ(client.right, 400);
  EXPECT_EQ(client.bottom, 270);
  EXPECT_EQ(end.left, 10);
  EXPECT_EQ(end.top, 230);
  EXPECT_EQ(end.right - end.left, 120);
  EXPECT_EQ(end.bottom - end.top, 27);
  EXPECT_EQ(mail.left, 140);
  EXPECT_EQ(cont.left, 270);
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.top, 50);
  EXPECT_EQ(box.right - box.left, 380);
  EXPECT_EQ(box.bottom - box.top, 170);
  EXPECT_TRUE(boxStyle & ES_READONLY);
  EXPECT_TRUE(boxStyle & ES_MULTILINE);
  EXPECT_TRUE((boxStyle & WS_VSCROLL) && (boxStyle & WS_HSCROLL));
  EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
  EXPECT_NE(sign, nullptr);
  // Continue has the initial focus, so Space and Enter-like keys pick it.
  EXPECT_EQ(focus, continueButton);
  // RunCrashDialog destroys its window before returning.
  EXPECT_EQ(FindWindowW(kCrashDialogClass, nullptr), nullptr) << "the dialog is gone";
}

TEST(CrashDialogWin32, EachWayOutGivesItsResult) {
  const struct {
    const char* name;
    std::function<void(HWND)> action;
    DialogResult result;
  } cases[] = {
      {"End clicked", [](HWND d) { Click(d, kCrashEndId); }, DialogResult::End},
      {"Continue clicked", [](HWND d) { Click(d, kCrashContinueId); }, DialogResult::Continue},
      {"Space on the focused button", [](HWND d) { PressKey(FocusOf(d), VK_SPACE); },
       DialogResult::Continue},
      {"Alt+E", [](HWND d) { PressAltLetter(d, L'e'); }, DialogResult::End},
      {"Alt+C", [](HWND d) { PressAltLetter(d, L'c'); }, DialogResult::Continue},
      {"Escape", [](HWND d) { PressKey(FocusOf(d), VK_ESCAPE); }, DialogResult::Continue},
      {"close box", [](HWND d) { PostMessageW(d, WM_SYSCOMMAND, SC_CLOSE, 0); },
       DialogResult::Continue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunWith(c.action), c.result);
  }
}

// Counts WM_CLOSE messages that reach the game's own procedure; it is atomic because the driver
// thread also runs while the dialog is open.
std::atomic<int> gGameCloses{0};

LRESULT CALLBACK GameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) ++gGameCloses;
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST(CrashDialogWin32, MailStaysOpenAndClosingTheGameEnds) {
  WNDCLASSW gameClass{};
  gameClass.lpfnWndProc = GameProc;
  gameClass.hInstance = GetModuleHandleW(nullptr);
  gameClass.lpszClassName = L"VelvaTestGame";
  RegisterClassW(&gameClass);
  HWND game = CreateWindowExW(0, L"VelvaTestGame", L"game", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                              300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(game, nullptr);
  std::string mailed;
  bool openAfterMail = false;
  HWND owner = nullptr;
  DialogResult result = RunWith(
      [&](HWND dialog) {
        // The dialog's owner must be the game window passed to RunCrashDialog.
        owner = GetWindow(dialog, GW_OWNER);
        Click(dialog, kCrashMailId);
        // The mail handler runs on the dialog's thread, so this waits up to 200 * 10 ms = 2 s for
        // it to record the link.
        for (int i = 0; i < 200 && mailed.empty(); ++i) Sleep(10);
        openAfterMail = IsWindowVisible(dialog);
        // Closing the game while the dialog is up must end the dialog with End, and the game's
        // procedure must not see WM_CLOSE.
        PostMessageW(game, WM_SYSCOMMAND, SC_CLOSE, 0);
      },
      MainWindowHandleOf(game), [&](const std::string& link) { mailed = link; });
  EXPECT_EQ(result, DialogResult::End);
  EXPECT_EQ(owner, game) << "the dialog belongs to the game window";
  EXPECT_EQ(mailed, "mailto:a@b?subject=Error Description");
  EXPECT_TRUE(openAfterMail) << "the dialog stays after sending";
  EXPECT_EQ(gGameCloses, 0) << "the game's own close handling must not run";
  EXPECT_TRUE(IsWindow(game));
  // The game's window procedure must be the original one again after the dialog returns.
  EXPECT_EQ(GetWindowLongPtrW(game, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&GameProc))
      << "the game window gets its own procedure back";
  // With its own procedure back, the game counts the close, and DefWindowProcW destroys the
  // window.
  SendMessageW(game, WM_CLOSE, 0, 0);
  EXPECT_EQ(gGameCloses, 1);
  DestroyWindow(game);
}

}  // namespace
