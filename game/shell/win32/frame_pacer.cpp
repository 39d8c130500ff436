#include "game/shell/win32/frame_pacer.h"

#include <dwmapi.h>

#include <algorithm>

#include "platform/os/windows/system_library.h"

namespace velva::game {

namespace {

constexpr int MAX_RATE = 60;
// Not every mingw-w64 names the high-resolution flag (Windows 10 1803 on).
constexpr DWORD HIGH_RESOLUTION_TIMER = 0x00000002;

using Clock = std::chrono::steady_clock;

std::chrono::microseconds PeriodAt(int rate) {
  return std::chrono::microseconds(1000000 / std::clamp(rate, 1, MAX_RATE));
}

// The compositor's library is none the system knows by name: taken from its
// folder. Without it the desktop counts as not composed.
bool Composed() {
  static const auto composition = os::SystemProcedure<decltype(&DwmIsCompositionEnabled)>(
      L"dwmapi.dll", "DwmIsCompositionEnabled");
  BOOL on = FALSE;
  return composition && SUCCEEDED(composition(&on)) && on;
}

HRESULT FlushComposition() {
  static const auto flush = os::SystemProcedure<decltype(&DwmFlush)>(L"dwmapi.dll", "DwmFlush");
  return flush ? flush() : E_NOTIMPL;
}

HANDLE CreateFrameTimer() {
  HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, HIGH_RESOLUTION_TIMER, TIMER_ALL_ACCESS);
  return timer ? timer : CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
}

}  // namespace

int RefreshRateOf(HWND window) {
  MONITORINFOEXW monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) return MAX_RATE;
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  if (!EnumDisplaySettingsW(monitor.szDevice, ENUM_CURRENT_SETTINGS, &mode)) return MAX_RATE;
  return mode.dmDisplayFrequency > 1 ? static_cast<int>(mode.dmDisplayFrequency) : MAX_RATE;
}

FramePacer::FramePacer(std::function<void()> pump)
    : pump_(std::move(pump)), timer_(CreateFrameTimer()), period_(PeriodAt(MAX_RATE)),
      next_(Clock::now()) {}

FramePacer::~FramePacer() {
  if (timer_) CloseHandle(timer_);
}

void FramePacer::FollowMonitorOf(HWND window) { period_ = PeriodAt(RefreshRateOf(window)); }

void FramePacer::WaitForNextFrame() {
  next_ += period_;
  const auto now = Clock::now();
  if (next_ < now - period_) next_ = now;  // fell behind: do not race to catch up
  pump_();
  if (Composed()) {
    WaitForComposition();
  } else {
    WaitOnTimer();
  }
}

// The compositor's frames come at the display's rate; on a faster display
// some are let pass so that no more than ~60 a second are shown.
void FramePacer::WaitForComposition() {
  const auto slack = period_ / 4;
  do {
    if (FAILED(FlushComposition())) {
      WaitOnTimer();
      return;
    }
  } while (Clock::now() + slack < next_);
}

void FramePacer::WaitOnTimer() {
  for (auto now = Clock::now(); now < next_; now = Clock::now()) {
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(next_ - now);
    if (timer_) {
      LARGE_INTEGER due;
      due.QuadPart = -static_cast<LONGLONG>(left.count()) * 10;  // relative, in 100 ns
      SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE);
      MsgWaitForMultipleObjectsEx(1, &timer_, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    } else {
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(left).count();
      MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(std::max<int64_t>(ms, 1)), QS_ALLINPUT,
                                  MWMO_INPUTAVAILABLE);
    }
    pump_();
  }
}

}  // namespace velva::game
