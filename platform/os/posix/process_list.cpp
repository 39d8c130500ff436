/*
 * Lists running processes by walking the all-digit entries of /proc and reading each one's exe
 * link. RunningExecutableNames keeps only the file name of each executable. RunningPrograms keeps
 * the full path and whether the /proc entry is owned by our effective user. Processes whose link
 * cannot be read are skipped.
 */
#include "platform/os/process_list.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace velva::os {

namespace {

bool AllDigits(const char* text) {
  // An empty name is not a process id.
  if (*text == 0) return false;
  for (; *text; ++text)
    if (*text < '0' || *text > '9') return false;
  return true;
}

std::string ExecutablePath(const std::string& pid) {
  char target[4096];
  ssize_t n = readlink(("/proc/" + pid + "/exe").c_str(), target, sizeof target - 1);
  if (n <= 0) return "";
  std::string path(target, size_t(n));
  const std::string deleted = " (deleted)";
  // The kernel adds " (deleted)" when the executable file was removed, so "/opt/app (deleted)"
  // becomes "/opt/app".
  if (path.size() > deleted.size() && path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
    path.resize(path.size() - deleted.size());
  return path;
}

// Calls `visit` with the id of every process.
void ForEachProcess(const std::function<void(const std::string&)>& visit) {
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return;
  while (const dirent* entry = readdir(proc))
    if (AllDigits(entry->d_name)) visit(entry->d_name);
  closedir(proc);
}

}  // namespace

std::vector<std::string> RunningExecutableNames() {
  std::vector<std::string> names;
  ForEachProcess([&names](const std::string& pid) {
    std::string path = ExecutablePath(pid);
    // For "/usr/bin/bash" this gives "bash". A path without a slash gives npos + 1 = 0, so the
    // whole path is kept.
    if (!path.empty()) names.push_back(path.substr(path.rfind('/') + 1));
  });
  return names;
}

std::vector<RunningProgram> RunningPrograms() {
  std::vector<RunningProgram> programs;
  const uid_t self = geteuid();
  ForEachProcess([&programs, self](const std::string& pid) {
    std::string path = ExecutablePath(pid);
    struct stat info {};
    // Processes whose /proc entry cannot be stat'ed are left out, as are those with no readable
    // link.
    if (path.empty() || stat(("/proc/" + pid).c_str(), &info) != 0) return;
    programs.push_back({path, info.st_uid == self});
  });
  return programs;
}

}  // namespace velva::os
