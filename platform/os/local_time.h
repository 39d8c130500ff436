// The local calendar time of a moment: the time zone and summer time of this
// machine applied, as the game's date line and the installer's file dates show it.
#pragma once

#include <cstdint>

namespace velva::os {

struct LocalCalendarTime {
  int64_t year = 1970;
  int month = 1;    // 1 .. 12
  int day = 1;      // 1 .. 31
  int hour = 0, minute = 0, second = 0;
  int weekDay = 4;  // 0 Sunday .. 6 Saturday
};

// The local date and time of `unixSeconds` (seconds since 1970-01-01 UTC).
// False, with `out` untouched, when the system cannot convert the value (far
// outside the years it can represent).
bool LocalTimeOf(int64_t unixSeconds, LocalCalendarTime& out);

}  // namespace velva::os
