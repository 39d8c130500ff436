/*
 * Formats a LocalTime as the weekday name, the date with dots and the clock time.
 */
#include "date_line.h"

#include <cstdio>

namespace velva::game {

const char* const WeekDay[7] = {"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                                "Donnerstag", "Freitag", "Samstag"};

std::string FormatDateLine(const LocalTime& time) {
  // Guards the table index, so an out-of-range weekday gives an empty name instead of a read past
  // the array.
  const char* day = time.weekDay >= 0 && time.weekDay < 7 ? WeekDay[time.weekDay] : "";
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%s, %02d.%02d.%04d  -  %02d:%02d:%02d", day, time.day,
                time.month, time.year, time.hour, time.minute, time.second);
  // snprintf truncates instead of overflowing if the fields are ever wider than the buffer.
  return buffer;
}

}  // namespace velva::game
