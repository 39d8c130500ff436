// What the file-version window shows for one file: version (or the file's
// date when the file has no version), language and description, from the
// "version|description|language" text of ReadFileVersionInfo.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/os/file_info.h"

namespace velva::installer {

struct FileVersionLines {
  std::string version, language, description;
};

// `versionInfo`: ReadFileVersionInfo's text; `fileDate`: the file's date
// (creation, else last write) in seconds since 1970 UTC, nullopt when
// unknown; `utcOffset`: seconds east of UTC for local time; `notAvailable`:
// text 56. An empty version shows the date ("" without one); an empty
// language or description shows `notAvailable`.
FileVersionLines MakeFileVersionLines(const std::string& versionInfo,
                                      std::optional<int64_t> fileDate, int64_t utcOffset,
                                      const std::string& notAvailable);

// The date a file without a version is shown with, in seconds since 1970
// UTC: its creation time where files keep the package's own (Windows); where
// the system cannot set it (Linux), a file's birth time is the day it was
// unpacked, and its last write time, which is the package's, stands in.
int64_t FileVersionDate(const os::FileInfo& info);

// "yyyy-mm-dd  hh:ii" of `seconds` since 1970 UTC shifted by `utcOffset`;
// defined for every value (years beyond 9999 get more digits, years before 1
// a sign).
std::string FormatFileDate(int64_t seconds, int64_t utcOffset);

}  // namespace velva::installer
