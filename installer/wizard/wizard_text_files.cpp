// Which licence and readme file the wizard shows (the same on every system).
#include "installer/wizard/wizard_window.h"

#include <filesystem>
#include <system_error>

#include "platform/os/utf8_path.h"
#include "setup_common/folders.h"

namespace velva::installer {

namespace {

bool NonEmptyFile(const std::string& path) {
  std::error_code ec;
  const auto p = os::Utf8Path(path);
  return std::filesystem::is_regular_file(p, ec) && std::filesystem::file_size(p, ec) > 0 && !ec;
}

}  // namespace

std::string FirstTextFile(const std::string& folder, const std::string& base) {
  for (const char* ext : {".rtf", ".txt"}) {
    std::string path = setup::PathInsideFolder(folder, base + ext);
    if (!path.empty() && NonEmptyFile(path)) return path;
  }
  return "";
}

}  // namespace velva::installer
