#include "platform/os/termination.h"

#include "platform/os/windows/windows_api.h"

#include <atomic>

namespace velva::os {

namespace {

// The console's requests: Ctrl+C, Ctrl+Break and closing the console window.
std::atomic<DWORD> g_caught{0};
std::atomic<bool> g_caughtAny{false};
std::atomic<bool> g_active{false};

BOOL WINAPI Catch(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
  g_caught = event;
  g_caughtAny = true;
  return TRUE;
}

}  // namespace

TerminationCatcher::TerminationCatcher() {
  bool expected = false;
  if (!g_active.compare_exchange_strong(expected, true)) return;
  active_ = true;
  g_caughtAny = false;
  SetConsoleCtrlHandler(Catch, TRUE);
}

TerminationCatcher::~TerminationCatcher() {
  if (!active_) return;
  SetConsoleCtrlHandler(Catch, FALSE);
  g_active = false;
}

bool TerminationCatcher::Requested() const { return active_ && g_caughtAny; }

// The exit code a console program gets when Ctrl+C ends it.
void TerminationCatcher::EndProcessAsRequested() {
  if (!Requested()) return;
  SetConsoleCtrlHandler(Catch, FALSE);
  ExitProcess(STATUS_CONTROL_C_EXIT);
}

void DefaultTerminationHandling() { SetConsoleCtrlHandler(nullptr, FALSE); }

bool TerminationRequested() { return g_active && g_caughtAny; }

}  // namespace velva::os
