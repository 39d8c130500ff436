#include "platform/os/file_time.h"

#include <gtest/gtest.h>

using namespace velva::os;

namespace {

TEST(FileTime, EveryTickCountConvertsExactlyAndBack) {
  struct Case {
    uint64_t ticks;
    int64_t seconds;
    uint32_t nanoseconds;
  };
  const Case cases[] = {
      {0, -11644473600, 0},
      {kTicksAtUnixEpoch, 0, 0},
      {kTicksAtUnixEpoch + 86400 * kTicksPerSecond + 1234567, 86400, 123456700},
      {kTicksAtUnixEpoch - 1, -1, 999999900},
      {uint64_t(1) << 63, 910692730085, 477580800},
      {0x80003d0016067b00ull, 910699437143, 359360000},  // seen in a damaged package
      {UINT64_MAX, 1833029933770, 955161500},
  };
  for (const Case& c : cases) {
    FileTime time = FileTimeFromTicks(c.ticks);
    EXPECT_EQ(time.seconds, c.seconds) << c.ticks;
    EXPECT_EQ(time.nanoseconds, c.nanoseconds) << c.ticks;
    EXPECT_EQ(TicksFromFileTime(time), c.ticks) << c.ticks;
  }
}

TEST(FileTime, TimesOutsideTheTickRangeAreClamped) {
  EXPECT_EQ(TicksFromFileTime({-11644473601, 0}), 0u);
  EXPECT_EQ(TicksFromFileTime({INT64_MIN, 0}), 0u);
  EXPECT_EQ(TicksFromFileTime({1833029933771, 0}), UINT64_MAX);
  EXPECT_EQ(TicksFromFileTime({INT64_MAX, 999999999}), UINT64_MAX);
  EXPECT_EQ(TicksFromFileTime({1500000000, 99}), kTicksAtUnixEpoch + 1500000000 * kTicksPerSecond)
      << "nanoseconds below one tick are cut";
}

}  // namespace
