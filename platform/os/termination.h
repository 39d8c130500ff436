// Interrupt, termination and hang-up requests (SIGINT, SIGTERM, SIGHUP)
// during work that must not be cut off half-way: while a catcher lives they
// only set a flag and wake whoever watches for them, so the program can take
// back what it did and tidy up (the clean-ups below) before it ends the way
// the request meant.
#pragma once

#include <functional>

namespace velva::os {

class TerminationCatcher {
 public:
  // Starts catching; catchers nest, and the previous handling comes back
  // when the last one ends.
  TerminationCatcher();
  ~TerminationCatcher();
  TerminationCatcher(const TerminationCatcher&) = delete;
  TerminationCatcher& operator=(const TerminationCatcher&) = delete;

  // True once a request arrived while catching.
  bool Requested() const;

  // EndProcessIfRequested (below); does nothing when no request came.
  void EndProcessAsRequested();
};

// A clean-up that runs, newest first, when the process ends after a caught
// request. It lives as long as this object; it must not throw.
class TerminationCleanup {
 public:
  explicit TerminationCleanup(std::function<void()> cleanup);
  ~TerminationCleanup();
  TerminationCleanup(const TerminationCleanup&) = delete;
  TerminationCleanup& operator=(const TerminationCleanup&) = delete;

 private:
  std::function<void()> cleanup_;
};

// When a request arrived: runs the living clean-ups, restores the default
// handling and sends the caught signal to this process again, so it ends as
// the request meant (this call then does not return). Otherwise nothing.
void EndProcessIfRequested();

// In a child process: SIGINT, SIGTERM and SIGHUP end it again, whatever the
// parent's catcher does with them.
void DefaultTerminationHandling();

// True when a catcher is alive and a request has arrived (for code far from
// the catcher that should stop early).
bool TerminationRequested();

// While a catcher lives: a descriptor that becomes readable, and stays so,
// once a request arrived (for event loops and waits). Otherwise -1.
int TerminationWakeHandle();

}  // namespace velva::os
