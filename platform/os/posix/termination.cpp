/*
 * Turns SIGINT, SIGTERM and SIGHUP into a recorded flag while a TerminationCatcher lives. The
 * handler also writes a byte to a non-blocking pipe whose read end callers can wait on. The first
 * catcher installs the handler and clears the flag, and the last restores the previous handlers.
 * EndProcessIfRequested runs the registered cleanups, then ends the process by the caught signal
 * itself.
 */
#include "platform/os/termination.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <vector>

namespace velva::os {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

volatile sig_atomic_t g_caught = 0;
int g_depth = 0;  // living catchers
struct sigaction g_previous[3] {};
int g_wake[2] = {-1, -1};  // written once by the handler, never read: stays readable
std::vector<std::function<void()>*> g_cleanups;

void Catch(int signal) {
  // Only a signal arriving while none is recorded writes a byte, and the non-blocking pipe means
  // the write never waits.
  if (g_caught == 0 && g_wake[1] >= 0) {
    char byte = 1;
    ssize_t ignored = write(g_wake[1], &byte, 1);
    (void)ignored;
  }
  g_caught = signal;
}

void OpenWakePipe() {
  if (g_wake[0] >= 0) return;
  if (pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0) g_wake[0] = g_wake[1] = -1;
}

void EndBySignal(int signal) {
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  sigemptyset(&defaults.sa_mask);
  sigaction(signal, &defaults, nullptr);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(signal);
  _exit(128 + signal);  // only when the signal did not end us
}

}  // namespace

TerminationCatcher::TerminationCatcher() {
  // Nested catchers only count; the pipe, once opened, is kept for later catchers.
  if (g_depth++ > 0) return;
  OpenWakePipe();
  g_caught = 0;
  struct sigaction action {};
  action.sa_handler = Catch;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a blocking wait returns and sees the flag
  for (size_t i = 0; i < 3; ++i) sigaction(kSignals[i], &action, &g_previous[i]);
}

TerminationCatcher::~TerminationCatcher() {
  if (--g_depth > 0) return;
  for (size_t i = 0; i < 3; ++i) sigaction(kSignals[i], &g_previous[i], nullptr);
}

bool TerminationCatcher::Requested() const { return g_caught != 0; }

void TerminationCatcher::EndProcessAsRequested() { EndProcessIfRequested(); }

TerminationCleanup::TerminationCleanup(std::function<void()> cleanup) : cleanup_(std::move(cleanup)) {
  g_cleanups.push_back(&cleanup_);
}

TerminationCleanup::~TerminationCleanup() { std::erase(g_cleanups, &cleanup_); }

void EndProcessIfRequested() {
  if (g_depth == 0 || g_caught == 0) return;
  int signal = g_caught;
  // Popped from the back, so cleanups run in reverse order of registration, each removed before it
  // runs.
  while (!g_cleanups.empty()) {
    std::function<void()>* cleanup = g_cleanups.back();
    g_cleanups.pop_back();
    if (*cleanup) (*cleanup)();
  }
  EndBySignal(signal);
}

void DefaultTerminationHandling() {
  for (int s : kSignals) signal(s, SIG_DFL);
}

bool TerminationRequested() { return g_depth > 0 && g_caught != 0; }

int TerminationWakeHandle() { return g_depth > 0 ? g_wake[0] : -1; }

}  // namespace velva::os
