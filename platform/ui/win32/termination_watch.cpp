// The termination request comes on another thread (the console's control
// handler); the window thread looks for it ten times a second from a timer,
// which every message loop, the modal ones included, runs.
#include "platform/ui/termination_watch.h"

#include <windows.h>

#include "platform/os/termination.h"

namespace velva::ui {

namespace {

std::function<void()> g_onRequest;
UINT_PTR g_timer = 0;

// A modal window of ours: shown, owning no input itself while its owner waits.
BOOL CALLBACK CloseModal(HWND window, LPARAM) {
  HWND owner = GetWindow(window, GW_OWNER);
  if (IsWindowVisible(window) && owner && !IsWindowEnabled(owner)) PostMessageW(window, WM_CLOSE, 0, 0);
  return TRUE;
}

void CALLBACK Look(HWND, UINT, UINT_PTR timer, DWORD) {
  if (!os::TerminationRequested()) return;
  KillTimer(nullptr, timer);
  g_timer = 0;
  EnumThreadWindows(GetCurrentThreadId(), CloseModal, 0);
  if (g_onRequest) g_onRequest();
}

}  // namespace

void WatchTermination(std::function<void()> onRequest) {
  g_onRequest = std::move(onRequest);
  if (g_timer == 0) g_timer = SetTimer(nullptr, 0, 100, Look);
}

}  // namespace velva::ui
