/*
 * Converts Unix seconds to calendar fields in the user's local time zone. It goes through FILETIME
 * ticks, then a UTC SYSTEMTIME, then the local SYSTEMTIME.
 */
#include "platform/os/local_time.h"

#include "platform/os/windows/windows_api.h"

#include "platform/os/file_time.h"

namespace velva::os {

bool LocalTimeOf(int64_t unixSeconds, LocalCalendarTime& out) {
  const uint64_t ticks = TicksFromFileTime(FileTime{unixSeconds, 0});
  // The system converts times from 1601 up to (not including) the year 30828.
  if (ticks == 0 || ticks >= 0x7FFFFFFFFFFFFFFFull) return false;
  FILETIME utc{DWORD(ticks), DWORD(ticks >> 32)};
  SYSTEMTIME universal, local;
  if (!FileTimeToSystemTime(&utc, &universal)) return false;
  // A null time zone means the system's current zone, with its daylight rules applied to that
  // date.
  if (!SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local)) return false;
  out.year = local.wYear;
  out.month = local.wMonth, out.day = local.wDay;
  out.hour = local.wHour, out.minute = local.wMinute, out.second = local.wSecond;
  out.weekDay = local.wDayOfWeek;
  return true;
}

}  // namespace velva::os
