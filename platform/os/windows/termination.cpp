#include "platform/os/termination.h"

#include "platform/os/windows/windows_api.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace velva::os {

namespace {

// The console's requests: Ctrl+C, Ctrl+Break and closing the console window.
std::atomic<bool> g_caughtAny{false};
std::atomic<int> g_catchers{0};

std::mutex g_cleanupsLock;
std::vector<const std::function<void()>*> g_cleanups;  // oldest first

BOOL WINAPI Catch(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
  g_caughtAny = true;
  return TRUE;
}

void RunCleanups() {
  std::vector<const std::function<void()>*> cleanups;
  {
    std::lock_guard<std::mutex> hold(g_cleanupsLock);
    cleanups = g_cleanups;
  }
  for (auto it = cleanups.rbegin(); it != cleanups.rend(); ++it) (**it)();
}

}  // namespace

TerminationCatcher::TerminationCatcher() {
  if (g_catchers.fetch_add(1) > 0) return;
  g_caughtAny = false;
  SetConsoleCtrlHandler(Catch, TRUE);
}

TerminationCatcher::~TerminationCatcher() {
  if (g_catchers.fetch_sub(1) == 1) SetConsoleCtrlHandler(Catch, FALSE);
}

bool TerminationCatcher::Requested() const { return g_caughtAny; }

void TerminationCatcher::EndProcessAsRequested() { EndProcessIfRequested(); }

TerminationCleanup::TerminationCleanup(std::function<void()> cleanup) : cleanup_(std::move(cleanup)) {
  std::lock_guard<std::mutex> hold(g_cleanupsLock);
  g_cleanups.push_back(&cleanup_);
}

TerminationCleanup::~TerminationCleanup() {
  std::lock_guard<std::mutex> hold(g_cleanupsLock);
  g_cleanups.erase(std::remove(g_cleanups.begin(), g_cleanups.end(), &cleanup_), g_cleanups.end());
}

// Ends with the exit code a console program gets when Ctrl+C ends it.
void EndProcessIfRequested() {
  if (!TerminationRequested()) return;
  RunCleanups();
  SetConsoleCtrlHandler(Catch, FALSE);
  ExitProcess(STATUS_CONTROL_C_EXIT);
}

void DefaultTerminationHandling() { SetConsoleCtrlHandler(nullptr, FALSE); }

bool TerminationRequested() { return g_catchers > 0 && g_caughtAny; }

// The console's requests arrive on a thread of their own, not through a
// descriptor: event loops here look at TerminationRequested instead.
int TerminationWakeHandle() { return -1; }

}  // namespace velva::os
