/*
 * Answers whether a program is running, by its named mutex, by executable file name, or by the
 * resolved path of the program file, using the process listings of the os layer.
 */
#include "setup_common/already_running.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/os/named_mutex.h"
#include "platform/os/process_list.h"
#include "platform/os/utf8_path.h"

namespace velva::setup {

namespace {

// Takes the part after the last slash or backslash and upper-cases it: "/opt/App/app.bin" gives
// "APP.BIN".
std::string UpperFileName(const std::string& path) {
  size_t separator = path.find_last_of("\\/");
  std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return name;
}

}  // namespace

bool MutexHeldElsewhere(const std::string& mutexName) { return os::NamedMutexHeld(mutexName); }

bool ProgramIsRunning(const std::string& exeName) {
  std::string wanted = UpperFileName(exeName);
  if (wanted.empty()) return false;
  for (const std::string& running : os::RunningExecutableNames())
    if (UpperFileName(running) == wanted) return true;
  return false;
}

bool ProgramAlreadyRunning(const std::string& mutexString, const std::string& progExe) {
  return mutexString.empty() ? ProgramIsRunning(progExe) : MutexHeldElsewhere(mutexString);
}

bool ProgramFileIsRunning(const std::string& programPath, bool anyUser) {
  const std::filesystem::path path = os::Utf8Path(programPath);
  if (!path.is_absolute()) return false;
  std::error_code error;
  // weakly_canonical resolves links and dot parts of the path; a failure counts as not running,
  // and running paths are compared with the result as exact strings.
  const std::string wanted = os::Utf8Text(std::filesystem::weakly_canonical(path, error));
  if (error || wanted.empty()) return false;
  for (const os::RunningProgram& running : os::RunningPrograms())
    if (running.path == wanted && (anyUser || running.ofThisUser)) return true;
  return false;
}

}  // namespace velva::setup
