// Linear interpolation of one screen coordinate over time; drives card flights
// and the rising score labels. Header-only so the card graphics can use it
// without linking the animation library.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "game/model/clock.h"

namespace velva::game {

// Value between start and target after (NowMs() - startTime) of duration ms,
// truncated toward zero and never past target. A duration <= 0 or a start
// time in the future are treated as "arrived" and "not started".
inline int32_t TweenValueAt(int32_t start, int32_t target, int32_t duration, int64_t startTime,
                            int64_t now) {
  if (start == target) return target;
  if (duration <= 0) return target;
  int64_t elapsed = now - startTime;
  if (elapsed < 0) elapsed = 0;
  const int64_t span = static_cast<int64_t>(target) - start;
  double d = static_cast<double>(span) * (static_cast<double>(elapsed) / duration);
  int64_t step = static_cast<int64_t>(d < 0 ? -d : d);  // truncation toward zero of |d|
  const int64_t limit = span < 0 ? -span : span;
  if (step > limit) step = limit;
  return static_cast<int32_t>(target >= start ? start + step : start - step);
}

// The same at the current game clock.
inline int32_t TweenValue(int32_t start, int32_t target, int32_t duration, int64_t startTime) {
  return TweenValueAt(start, target, duration, startTime, NowMs());
}

}  // namespace velva::game
