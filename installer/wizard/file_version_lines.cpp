// The version lines of a file on this machine: its version resource, and
// its date (creation, else last write) for a file without one.
#include <chrono>

#include "installer/actions/file_version_info.h"
#include "installer/wizard/requester_windows.h"
#include "platform/os/file_info.h"
#include "platform/os/local_time.h"

namespace velva::installer {

namespace {

std::optional<int64_t> FileDate(const std::string& path) {
  os::FileInfo info;
  if (!os::GetFileInfo(path, info)) return std::nullopt;
  return FileVersionDate(info);
}

// Seconds east of UTC of this machine's local time at `seconds`.
int64_t LocalOffset(int64_t seconds) {
  os::LocalCalendarTime local;
  if (!os::LocalTimeOf(seconds, local)) return 0;
  using namespace std::chrono;
  const year_month_day date{year(int(local.year)), month(unsigned(local.month)), day(unsigned(local.day))};
  const int64_t localSeconds = int64_t(sys_days(date).time_since_epoch().count()) * 86400 +
                               local.hour * 3600 + local.minute * 60 + local.second;
  return localSeconds - seconds;
}

}  // namespace

FileVersionLines FileVersionLinesOf(const std::string& path, const std::string& notAvailable) {
  std::optional<int64_t> date = FileDate(path);
  return MakeFileVersionLines(ReadFileVersionInfo(path), date, date ? LocalOffset(*date) : 0, notAvailable);
}

}  // namespace velva::installer
