/*
 * Checks TweenValueAt against a table of cases. It then sweeps every millisecond up to twice a 200
 * ms duration for movement without overshoot, and finally checks that TweenValue takes the current
 * time from the clock source.
 */
#include "game/animation/tween.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace velva::game;

TEST(TweenValue, InterpolatesTruncatesAndClamps) {
  struct Case {
    int32_t start, target, duration;
    int64_t elapsed;
    int32_t expected;
  };
  // The first row: 200 + 164 * 100 / 200 = 282. Truncation is toward zero, so 10 to 0 after 1 of 3
  // ms is 10 - 3.33, which gives 7.
  const Case cases[] = {
      {200, 364, 200, 100, 282},   // halfway
      {364, 200, 200, 100, 282},   // the same backwards
      {200, 364, 200, 0, 200},
      {200, 364, 200, 200, 364},
      {200, 364, 200, 5000, 364},  // long after: stays at the target
      {364, 200, 200, 5000, 200},
      {0, 10, 3, 1, 3},            // 3.33 truncated
      {10, 0, 3, 1, 7},            // -3.33 truncated toward zero
      {50, 50, 100, 0, 50},        // no distance
      {0, 100, 0, 0, 100},         // zero duration counts as arrived
      {0, 100, 100, -50, 0},       // start time in the future: not started yet
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TweenValueAt(c.start, c.target, c.duration, 1000, 1000 + c.elapsed), c.expected)
        << c.start << " -> " << c.target << " in " << c.duration << " ms after " << c.elapsed;
  }
}

TEST(TweenValue, MovesMonotonicallyWithoutOvershootInBothDirections) {
  for (auto [start, target] : {std::pair{200, 364}, std::pair{364, 200}, std::pair{-40, 17}}) {
    int32_t previous = start;
    // t runs to twice the duration, so the value must also stay at the target afterwards. The
    // distance to the target may never grow.
    for (int64_t t = 0; t <= 400; ++t) {
      const int32_t v = TweenValueAt(start, target, 200, 0, t);
      EXPECT_GE(v, std::min(start, target));
      EXPECT_LE(v, std::max(start, target));
      EXPECT_LE(std::abs(v - target), std::abs(previous - target)) << "went back at t=" << t;
      previous = v;
    }
    EXPECT_EQ(previous, target);
  }
}

TEST(TweenValue, ReadsTheGameClock) {
  // 100 ms after the start at 5000 gives the halfway value 282. The source is emptied afterwards
  // so later tests do not read the fixed time.
  SetClockSource([] { return int64_t{5100}; });
  EXPECT_EQ(TweenValue(200, 364, 200, 5000), 282);
  SetClockSource({});
}
