// The system's restart prompt on Windows, answered No with a real click on
// its No button: No restarts nothing. (Wine's prompt asks its own question
// without the reason, so the reason is not looked for.)
#include <gtest/gtest.h>

#include "platform/os/windows/windows_api.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/os/restart.h"
#include "platform/os/windows/wide_text.h"

using namespace velva;

namespace {

struct Found {
  HWND dialog = nullptr;
};

BOOL CALLBACK FindOurDialog(HWND window, LPARAM data) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  wchar_t kind[16] = {};
  GetClassNameW(window, kind, 16);
  if (process != GetCurrentProcessId() || std::wstring(kind) != L"#32770" || !IsWindowVisible(window)) return TRUE;
  reinterpret_cast<Found*>(data)->dialog = window;
  return FALSE;
}

BOOL CALLBACK CollectText(HWND window, LPARAM data) {
  wchar_t text[1024] = {};
  GetWindowTextW(window, text, 1024);
  *reinterpret_cast<std::string*>(data) += os::Utf8(text) + "\n";
  return TRUE;
}

// Waits for the prompt, keeps its texts and clicks its No button as the
// mouse would; false when no prompt with a No button came.
bool AnswerNo(std::string& texts) {
  for (int attempt = 0; attempt < 200; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Found found;
    EnumWindows(FindOurDialog, reinterpret_cast<LPARAM>(&found));
    HWND no = found.dialog == nullptr ? nullptr : GetDlgItem(found.dialog, IDNO);
    if (no == nullptr) continue;
    EnumChildWindows(found.dialog, CollectText, reinterpret_cast<LPARAM>(&texts));
    PostMessageW(no, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageW(no, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    return true;
  }
  return false;
}

TEST(WindowsRestartPrompt, AnsweredNoItRestartsNothing) {
  std::string texts;
  std::atomic<bool> answered{false};
  std::thread user([&] { answered = AnswerNo(texts); });
  std::optional<bool> agreed = os::PromptSystemRestart("Velva braucht einen Neustart.");
  user.join();
  ASSERT_TRUE(answered) << "no restart prompt appeared";
  ASSERT_TRUE(agreed.has_value());
  EXPECT_FALSE(*agreed);
  EXPECT_NE(texts.find("&No"), std::string::npos) << texts;
}

}  // namespace
