/*
 * Keeps the process's one privileged helper in a function-local static; each Elevated operation
 * returns false when none is active and otherwise forwards to it. BeginElevation replaces any
 * earlier helper, and DefaultHelperLaunch builds the helper's start from the program path and the
 * starter chosen with UseElevatedStarter. The helper side checks its arguments and serves requests
 * on the channel they name.
 */
#include "setup_common/elevation.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <utility>

#include "platform/os/folder_separator.h"
#include "platform/os/secure_memory.h"
#include "platform/os/user_rights.h"

namespace velva::setup {

namespace {

// The one helper of this run; empty until a login succeeded.
std::unique_ptr<os::PrivilegedHelper>& Helper() {
  static std::unique_ptr<os::PrivilegedHelper> helper;
  return helper;
}

// The starter that stands in for the system's elevation prompt; empty = the prompt.
os::ElevatedStarter& ElevatedStarter() {
  static os::ElevatedStarter starter;
  return starter;
}

std::string WithoutFinalSeparator(std::string path) {
  while (path.size() > 1 && os::IsFolderSeparator(path.back())) path.pop_back();
  return path;
}

}  // namespace

bool HasAdminRights() { return os::EffectiveUserIsRoot(); }

bool ElevationActive() { return Helper() != nullptr; }

bool ElevatedEnsureFolder(const std::string& folder) {
  return ElevationActive() && Helper()->EnsureFolder(WithoutFinalSeparator(folder));
}

bool ElevatedWriteFile(const std::string& path, std::string_view data) {
  return ElevationActive() && Helper()->WriteFile(path, data);
}

bool ElevatedCopyFile(const std::string& source, const std::string& target) {
  if (!ElevationActive()) return false;
  // The source is read whole into memory with this process's rights, and a read error fails the
  // copy before anything is written.
  std::ifstream in(source, std::ios::binary);
  if (!in) return false;
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  return Helper()->WriteFile(target, data);
}

bool ElevatedRemove(os::HelperRemoval kind, const std::string& folder, const std::string& relative) {
  return ElevationActive() && Helper()->Remove(kind, folder, relative);
}

void EndElevation() { Helper().reset(); }

os::HelperStart BeginElevation(const std::string& user, std::string& password,
                               os::HelperLaunch launch) {
  // Any earlier helper is ended before the new login is tried.
  EndElevation();
  launch.user = user;
  os::HelperStart outcome = os::HelperStart::Failed;
  Helper() = os::PrivilegedHelper::Start(launch, password, outcome);
  // Cleared after Start whatever its outcome, so the password is not kept in the caller's string.
  os::SecureClear(password);
  return outcome;
}

void UseElevatedStarter(os::ElevatedStarter starter) { ElevatedStarter() = std::move(starter); }

os::HelperLaunch DefaultHelperLaunch(const std::string& programPath) {
  os::HelperLaunch launch;
  launch.helperProgram = programPath;
  launch.helperArguments = {kElevationHelperOption};
  launch.elevatedStart = ElevatedStarter();
  return launch;
}

bool IsElevationHelperCall(const std::vector<std::string>& arguments) {
  return (arguments.size() == 1 || arguments.size() == 2) && arguments[0] == kElevationHelperOption;
}

int RunElevationHelper(const std::string& channel) { return os::ServePrivilegedRequests(channel); }

int RunElevationHelper(const std::vector<std::string>& arguments) {
  if (!IsElevationHelperCall(arguments)) return 1;
  // With the option alone the channel is empty, as on POSIX where standard input and output carry
  // the requests.
  return RunElevationHelper(arguments.size() == 2 ? arguments[1] : std::string());
}

}  // namespace velva::setup
