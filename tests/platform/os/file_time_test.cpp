/*
 * Checks conversion in both directions between tick counts of 100 nanoseconds from the start of
 * 1601 and seconds plus nanoseconds around 1970. Times outside the tick range are clamped,
 * nanoseconds below one tick are cut, and any time breaks down into UTC calendar fields.
 */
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
  // Worked case: kTicksAtUnixEpoch - 1 is one tick, 100 ns, before 1970, so seconds round down to
  // -1 and the nanoseconds are 999999900; 1234567 ticks past a day add 123456700 ns.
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
    // The conversion back must give the exact tick count again, up to UINT64_MAX.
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

TEST(FileTime, CalendarTimeOfEveryValue) {
  struct Case {
    FileTime time;
    CalendarTime expected;
  };
  const Case cases[] = {
      {{0, 0}, {1970, 1, 1, 0, 0, 0}},
      {{1500000000, 999}, {2017, 7, 14, 2, 40, 0}},
      {{951782400, 0}, {2000, 2, 29, 0, 0, 0}},
      {{-1, 0}, {1969, 12, 31, 23, 59, 59}},
      {{-11644473600, 0}, {1601, 1, 1, 0, 0, 0}},
      {FileTimeFromTicks(UINT64_MAX), {60056, 5, 28, 5, 36, 10}},
  };
  for (const Case& c : cases) {
    CalendarTime t = UtcCalendarTime(c.time);
    EXPECT_EQ(t.year, c.expected.year) << c.time.seconds;
    EXPECT_EQ(t.month, c.expected.month) << c.time.seconds;
    EXPECT_EQ(t.day, c.expected.day) << c.time.seconds;
    // The time of day is compared as a total number of seconds, not field by field.
    EXPECT_EQ(t.hour * 3600 + t.minute * 60 + t.second,
              c.expected.hour * 3600 + c.expected.minute * 60 + c.expected.second)
        << c.time.seconds;
  }
  // Even the lowest possible time must still give a month from 1 to 12.
  CalendarTime lowest = UtcCalendarTime({INT64_MIN, 0});
  EXPECT_GE(lowest.month, 1);
  EXPECT_LE(lowest.month, 12);
}

}  // namespace
