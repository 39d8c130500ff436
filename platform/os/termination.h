// Interrupt and termination requests (SIGINT, SIGTERM) during a step that
// must not be cut off half-way: while a catcher lives they only set a flag,
// so the step can take back what it did before the process ends.
#pragma once

namespace velva::os {

class TerminationCatcher {
 public:
  // Starts catching; the previous handling is restored by the destructor.
  // Only one catcher may live at a time (a second one catches nothing).
  TerminationCatcher();
  ~TerminationCatcher();
  TerminationCatcher(const TerminationCatcher&) = delete;
  TerminationCatcher& operator=(const TerminationCatcher&) = delete;

  // True once SIGINT or SIGTERM arrived while catching.
  bool Requested() const;

  // Restores the default handling and sends the caught signal to this
  // process again, so it ends the way the request meant. Does nothing when
  // no signal was caught.
  void EndProcessAsRequested();

 private:
  bool active_ = false;
};

// In a child process: SIGINT and SIGTERM end it again, whatever the parent's
// catcher does with them.
void DefaultTerminationHandling();

// True when a catcher is alive and a request has arrived (for code far from
// the catcher that should stop early).
bool TerminationRequested();

}  // namespace velva::os
