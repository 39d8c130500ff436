// File time stamps, and their conversion from and to the 100-ns ticks since
// 1601-01-01 UTC that packages (and the other platform's files) count in.
// Every conversion is defined for every input: nothing overflows.
#pragma once

#include <cstdint>

namespace velva::os {

// Seconds since 1970-01-01 UTC (negative before) and the nanoseconds within
// that second (0 .. 999 999 999).
struct FileTime {
  int64_t seconds = 0;
  uint32_t nanoseconds = 0;
};

inline bool operator==(const FileTime& a, const FileTime& b) {
  return a.seconds == b.seconds && a.nanoseconds == b.nanoseconds;
}

// Ticks at 1970-01-01 and ticks per second.
inline constexpr uint64_t kTicksAtUnixEpoch = 116444736000000000ull;
inline constexpr uint64_t kTicksPerSecond = 10000000ull;

// The exact time of any tick count (1601 .. about year 60056).
FileTime FileTimeFromTicks(uint64_t ticks);

// The tick count of `time`, cut to 100 ns; times before 1601 give 0 and
// times beyond the last tick give UINT64_MAX.
uint64_t TicksFromFileTime(const FileTime& time);

// A time as a calendar shows it in UTC (proleptic Gregorian calendar).
struct CalendarTime {
  int64_t year = 1970;
  int month = 1;   // 1 .. 12
  int day = 1;     // 1 .. 31
  int hour = 0, minute = 0, second = 0;
};

// The UTC calendar date and time of `time`, for every value (no overflow).
CalendarTime UtcCalendarTime(const FileTime& time);

}  // namespace velva::os
