// The elevation helper for tests: records what it is asked and does it with
// the test's own rights.
#include <filesystem>
#include <fstream>
#include <system_error>

#include "setup_common/elevation.h"
#include "tests/installer/actions/fakes.h"

namespace velva::installer::testing {

FakeElevation& Elevation() {
  static FakeElevation elevation;
  return elevation;
}

}  // namespace velva::installer::testing

namespace velva::setup {

using installer::testing::Elevation;

bool ElevationActive() { return Elevation().active; }

bool ElevatedEnsureFolder(const std::string& folder) {
  if (!Elevation().active) return false;
  Elevation().calls.push_back("folder " + folder);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return std::filesystem::is_directory(folder, error);
}

bool ElevatedWriteFile(const std::string& path, std::string_view) {
  if (!Elevation().active) return false;
  Elevation().calls.push_back("write " + path);
  return false;  // the tests' targets stay unwritable
}

bool ElevatedCopyFile(const std::string& source, const std::string& target) {
  if (!Elevation().active) return false;
  Elevation().calls.push_back("copy " + source + " " + target);
  std::error_code error;
  return std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing, error);
}

void EndElevation() { Elevation().active = false; }

}  // namespace velva::setup
