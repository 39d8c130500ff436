// Keeps presented frames in step with the display, at most ~60 a second:
// DwmFlush where the desktop is composed, else a waitable timer at the
// monitor's rate. While it waits on the timer, window messages are handled.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>

namespace velva::game {

class FramePacer {
 public:
  // `pump` handles the window messages that arrived (without waiting).
  explicit FramePacer(std::function<void()> pump);
  ~FramePacer();
  FramePacer(const FramePacer&) = delete;
  FramePacer& operator=(const FramePacer&) = delete;

  // Follows the refresh rate of the monitor the window is on.
  void FollowMonitorOf(HWND window);
  // Returns when the next frame is due.
  void WaitForNextFrame();
  std::chrono::microseconds Period() const { return period_; }

 private:
  void WaitOnTimer();
  void WaitForComposition();

  std::function<void()> pump_;
  HANDLE timer_ = nullptr;
  std::chrono::microseconds period_;
  std::chrono::steady_clock::time_point next_;
};

// The refresh rate of the monitor that shows most of the window; 60 when
// the system does not say.
int RefreshRateOf(HWND window);

}  // namespace velva::game
