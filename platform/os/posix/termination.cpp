#include "platform/os/termination.h"

#include <signal.h>

#include <atomic>

namespace velva::os {

namespace {

volatile sig_atomic_t g_caught = 0;
std::atomic<bool> g_active{false};
struct sigaction g_previousInt {};
struct sigaction g_previousTerm {};

void Catch(int signal) { g_caught = signal; }

}  // namespace

TerminationCatcher::TerminationCatcher() {
  bool expected = false;
  if (!g_active.compare_exchange_strong(expected, true)) return;
  active_ = true;
  g_caught = 0;
  struct sigaction action {};
  action.sa_handler = Catch;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a blocking wait returns and sees the flag
  sigaction(SIGINT, &action, &g_previousInt);
  sigaction(SIGTERM, &action, &g_previousTerm);
}

TerminationCatcher::~TerminationCatcher() {
  if (!active_) return;
  sigaction(SIGINT, &g_previousInt, nullptr);
  sigaction(SIGTERM, &g_previousTerm, nullptr);
  g_active = false;
}

bool TerminationCatcher::Requested() const { return active_ && g_caught != 0; }

void TerminationCatcher::EndProcessAsRequested() {
  if (!Requested()) return;
  int signal = g_caught;
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  sigemptyset(&defaults.sa_mask);
  sigaction(signal, &defaults, nullptr);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(signal);
}

void DefaultTerminationHandling() {
  signal(SIGINT, SIG_DFL);
  signal(SIGTERM, SIG_DFL);
}

bool TerminationRequested() { return g_active && g_caught != 0; }

}  // namespace velva::os
