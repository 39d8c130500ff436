#include "game/crash/source_position.h"

#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

extern char** environ;

namespace velva::game {
namespace {

constexpr int kToolTimeoutMs = 5000;

struct LoadedObject {
  uintptr_t address = 0;
  uintptr_t bias = 0;
  std::string path;
  bool found = false;
};

int FindObject(dl_phdr_info* info, size_t, void* data) {
  auto* object = static_cast<LoadedObject*>(data);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD) continue;
    uintptr_t start = info->dlpi_addr + segment.p_vaddr;
    if (object->address >= start && object->address < start + segment.p_memsz) {
      object->bias = info->dlpi_addr;
      object->path = info->dlpi_name != nullptr ? info->dlpi_name : "";
      object->found = true;
      return 1;
    }
  }
  return 0;
}

// Reads the child's answer until it closes its end or the time-out passes.
std::string ReadAnswer(int fd) {
  std::string answer;
  char buffer[512];
  while (answer.size() < 4096) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, kToolTimeoutMs) <= 0) break;
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) break;
    answer.append(buffer, static_cast<size_t>(got));
  }
  return answer;
}

// Runs "addr2line -e OBJECT 0xOFFSET" with an argument vector (no shell).
std::string RunAddr2line(const std::string& object, uintptr_t offset) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return "";
  char offsetText[32];
  std::snprintf(offsetText, sizeof offsetText, "0x%llx", static_cast<unsigned long long>(offset));
  std::string tool = "addr2line", e = "-e", objectArg = object;
  char* argv[] = {tool.data(), e.data(), objectArg.data(), offsetText, nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = -1;
  int failed = posix_spawnp(&child, tool.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  std::string answer = failed == 0 ? ReadAnswer(pipeFds[0]) : "";
  close(pipeFds[0]);
  if (failed == 0) {
    kill(child, SIGKILL);  // harmless when it has finished; ends a stuck one
    waitpid(child, nullptr, 0);
  }
  return answer;
}

}  // namespace

bool ParseAddr2lineAnswer(std::string_view answer, SourcePosition& position) {
  answer = answer.substr(0, answer.find('\n'));
  answer = answer.substr(0, answer.find(" (discriminator"));
  size_t colon = answer.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  std::string_view file = answer.substr(0, colon);
  std::string_view digits = answer.substr(colon + 1);
  if (file.find("??") == 0 || digits.empty() || digits.size() > 9) return false;
  int32_t line = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    line = line * 10 + (c - '0');
  }
  if (line == 0) return false;
  position.line = line;
  position.file = std::string(file);
  return true;
}

std::string RelativeToSourceTree(std::string_view file, std::string_view sourceTree) {
  if (!sourceTree.empty() && file.size() > sourceTree.size() + 1 &&
      file.substr(0, sourceTree.size()) == sourceTree && file[sourceTree.size()] == '/') {
    return std::string(file.substr(sourceTree.size() + 1));
  }
  return std::string(file);
}

bool LookUpSourcePosition(uintptr_t address, bool exactAddress, const std::string& programPath,
                          SourcePosition& position) {
  LoadedObject object;
  object.address = exactAddress ? address : address - 1;
  if (address == 0 || dl_iterate_phdr(FindObject, &object) == 0 || !object.found) return false;
  const std::string& path = object.path.empty() ? programPath : object.path;
  if (path.empty()) return false;
  return ParseAddr2lineAnswer(RunAddr2line(path, object.address - object.bias), position);
}

}  // namespace velva::game
