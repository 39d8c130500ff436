// The version lines of a file on this machine: its version resource, and
// its date for a file without one.
#include <time.h>

#include <chrono>
#include <filesystem>
#include <system_error>

#include "installer/actions/file_version_info.h"
#include "installer/wizard/requester_windows.h"
#include "platform/os/utf8_path.h"

namespace velva::installer {

namespace {

std::optional<int64_t> FileDate(const std::string& path) {
  std::error_code ec;
  auto written = std::filesystem::last_write_time(os::Utf8Path(path), ec);
  if (ec) return std::nullopt;
  auto since = std::chrono::file_clock::to_sys(written).time_since_epoch();
  return std::chrono::duration_cast<std::chrono::seconds>(since).count();
}

int64_t LocalOffset(int64_t seconds) {
  time_t t = time_t(seconds);
  tm local{};
  if (localtime_r(&t, &local) == nullptr) return 0;
  return local.tm_gmtoff;
}

}  // namespace

FileVersionLines FileVersionLinesOf(const std::string& path, const std::string& notAvailable) {
  std::optional<int64_t> date = FileDate(path);
  return MakeFileVersionLines(ReadFileVersionInfo(path), date, date ? LocalOffset(*date) : 0,
                              notAvailable);
}

}  // namespace velva::installer
