/*
 * Converts Unix seconds to local calendar fields with localtime_r; false when the value does not
 * fit time_t or the conversion fails.
 */
#include "platform/os/local_time.h"

#include <ctime>
#include <limits>

namespace velva::os {

bool LocalTimeOf(int64_t unixSeconds, LocalCalendarTime& out) {
  if (unixSeconds < std::numeric_limits<std::time_t>::min() ||
      unixSeconds > std::numeric_limits<std::time_t>::max())
    return false;
  const std::time_t seconds = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  if (localtime_r(&seconds, &tm) == nullptr) return false;
  // tm counts years from 1900 and months from 0; weekDay keeps tm's 0 for Sunday.
  out.year = int64_t{tm.tm_year} + 1900;
  out.month = tm.tm_mon + 1, out.day = tm.tm_mday;
  out.hour = tm.tm_hour, out.minute = tm.tm_min, out.second = tm.tm_sec;
  out.weekDay = tm.tm_wday;
  return true;
}

}  // namespace velva::os
