#include "platform/os/file_time.h"

namespace velva::os {

namespace {

constexpr int64_t kUnixEpochSeconds = int64_t(kTicksAtUnixEpoch / kTicksPerSecond);
constexpr uint64_t kNanosecondsPerTick = 100;

}  // namespace

FileTime FileTimeFromTicks(uint64_t ticks) {
  // Unsigned division first: the whole range fits in int64 seconds afterwards.
  FileTime time;
  time.seconds = int64_t(ticks / kTicksPerSecond) - kUnixEpochSeconds;
  time.nanoseconds = uint32_t(ticks % kTicksPerSecond * kNanosecondsPerTick);
  return time;
}

uint64_t TicksFromFileTime(const FileTime& time) {
  if (time.seconds < -kUnixEpochSeconds) return 0;
  uint64_t seconds = uint64_t(time.seconds + kUnixEpochSeconds);  // no overflow: seconds ≥ -epoch
  uint64_t subTicks = (time.nanoseconds % 1000000000u) / kNanosecondsPerTick;
  if (seconds > (UINT64_MAX - subTicks) / kTicksPerSecond) return UINT64_MAX;
  return seconds * kTicksPerSecond + subTicks;
}

CalendarTime UtcCalendarTime(const FileTime& time) {
  constexpr int64_t kSecondsPerDay = 86400;
  int64_t days = time.seconds / kSecondsPerDay;
  int64_t rest = time.seconds % kSecondsPerDay;
  if (rest < 0) {
    rest += kSecondsPerDay;
    --days;
  }
  CalendarTime calendar;
  calendar.hour = int(rest / 3600);
  calendar.minute = int(rest / 60 % 60);
  calendar.second = int(rest % 60);
  // Days since 1970-01-01 to a civil date, counted in 400-year eras from
  // 0000-03-01 so leap days fall at the end of each year.
  int64_t z = days + 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t dayOfEra = z - era * 146097;
  int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  calendar.day = int(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  calendar.month = int(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  calendar.year = yearOfEra + era * 400 + (calendar.month <= 2 ? 1 : 0);
  return calendar;
}

}  // namespace velva::os
