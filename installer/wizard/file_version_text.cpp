/*
 * Builds the lines the file-version window shows. MakeFileVersionLines splits the
 * "version|description|language" text at "|" and fills empty fields with the notAvailable text.
 * When there is no version it formats the file's date with FormatFileDate instead. FileVersionDate
 * chooses which timestamp serves as that date, and CivilFromDays turns a day count into a calendar
 * date.
 */
#include "installer/wizard/file_version_text.h"

#include <cstdio>
#include <limits>
#include <vector>

#include "platform/os/file_replacement.h"

namespace velva::installer {

namespace {

std::vector<std::string> SplitBar(const std::string& text) {
  // There is always at least one field: "" gives one empty field, and "a||c" gives "a", "", "c".
  std::vector<std::string> fields(1);
  for (char c : text) {
    if (c == '|') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

std::string FieldOr(const std::vector<std::string>& fields, size_t i, const std::string& fallback) {
  return i < fields.size() && !fields[i].empty() ? fields[i] : fallback;
}

// Floor division for a positive divisor.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && (a < 0)); }

// Year, month, day of a day count since 1970-01-01 (proleptic Gregorian);
// exact for every day count a 64-bit second count can reach.
void CivilFromDays(int64_t days, int64_t& year, int& month, int& day) {
  // Counting days from March 1 of year 0 puts the leap day at the end of a year; one era is 400
  // years, or 146097 days.
  int64_t z = days + 719468;
  int64_t era = FloorDiv(z, 146097);
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  day = int(doy - (153 * mp + 2) / 5 + 1);
  // mp counts months from March, so 10 and 11 are January and February, which belong to the
  // following calendar year.
  month = int(mp < 10 ? mp + 3 : mp - 9);
  year = yoe + era * 400 + (month <= 2 ? 1 : 0);
}

}  // namespace

int64_t FileVersionDate(const os::FileInfo& info) {
  // Creation time is used only where the platform can set it; otherwise the last write time is
  // used.
  if (os::kCreationTimeSettable && info.creation) return info.creation->seconds;
  return info.lastWrite.seconds;
}

std::string FormatFileDate(int64_t seconds, int64_t utcOffset) {
  int64_t local = 0;
  // An overflowing shift clamps to the int64 limit on the side of the offset's sign.
  if (__builtin_add_overflow(seconds, utcOffset, &local))
    local = utcOffset > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  // Floor division keeps inDay within 0 to 86399 for negative times: local -60 gives day -1 and
  // 86340, which is 1969-12-31 23:59.
  int64_t days = FloorDiv(local, 86400);
  int64_t inDay = local - days * 86400;
  int64_t year = 0;
  int month = 0, day = 0;
  CivilFromDays(days, year, month, day);
  char text[64];
  std::snprintf(text, sizeof text, "%04lld-%02d-%02d  %02d:%02d", static_cast<long long>(year),
                month, day, int(inDay / 3600), int(inDay / 60 % 60));
  return text;
}

FileVersionLines MakeFileVersionLines(const std::string& versionInfo,
                                      std::optional<int64_t> fileDate, int64_t utcOffset,
                                      const std::string& notAvailable) {
  std::vector<std::string> fields = SplitBar(versionInfo);
  FileVersionLines lines;
  lines.version = FieldOr(fields, 0, "");
  // A date replaces only an empty version; without a date the version stays "".
  if (lines.version.empty() && fileDate) lines.version = FormatFileDate(*fileDate, utcOffset);
  lines.description = FieldOr(fields, 1, notAvailable);
  lines.language = FieldOr(fields, 2, notAvailable);
  return lines;
}

}  // namespace velva::installer
