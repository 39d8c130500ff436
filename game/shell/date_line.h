// The date-and-time line under the table: German weekday, date and clock time.
#pragma once

#include <string>

#include "game/shell/game_host.h"

namespace velva::game {

// Weekday names indexed by the day of the week, 0 = Sunday.
extern const char* const WeekDay[7];

// "Mittwoch, 11.04.2007  -  15:54:47": every two-digit field with a leading
// zero, hours 00-23. A weekday outside 0..6 gives an empty name.
std::string FormatDateLine(const LocalTime& time);

}  // namespace velva::game
