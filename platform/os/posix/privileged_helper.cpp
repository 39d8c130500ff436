// Client and server of the privileged helper over a pseudo-terminal.
#include "platform/os/privileged_helper.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

#include "platform/os/file_replacement.h"
#include "platform/os/helper_protocol.h"
#include "platform/os/secure_memory.h"

namespace velva::os {

namespace {

// Printed by the helper once its terminal is raw: from then on every byte is
// protocol. The control characters keep it apart from anything su prints.
constexpr std::string_view kReadyToken = "\x02velva-helper-ready\x03";
constexpr size_t kMaxChatter = 4096;  // su's output kept while waiting

int64_t NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Single quotes for a POSIX shell: the text can hold anything but NUL.
std::string ShellQuote(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

bool WriteAll(int fd, const void* data, size_t size) {
  auto* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= size_t(n);
  }
  return true;
}

bool ReadAll(int fd, void* data, size_t size) {
  auto* p = static_cast<char*>(data);
  while (size > 0) {
    ssize_t n = read(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= size_t(n);
  }
  return true;
}

int OpenTerminal(std::string& slaveName) {
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) return -1;
  char name[128];
  if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0) {
    close(master);
    return -1;
  }
  slaveName = name;
  return master;
}

// In the child: the terminal becomes the controlling one and the standard
// streams, then su replaces the process.
[[noreturn]] void RunSu(const std::string& slaveName, const std::vector<std::string>& argv) {
  setsid();
  int slave = open(slaveName.c_str(), O_RDWR);
  if (slave < 0) _exit(127);
  dup2(slave, 0);
  dup2(slave, 1);
  dup2(slave, 2);
  if (slave > 2) close(slave);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execv(args[0], args.data());
  _exit(127);
}

std::vector<std::string> SuArguments(const HelperLaunch& launch) {
  std::string command = "exec " + ShellQuote(launch.helperProgram);
  for (const std::string& a : launch.helperArguments) command += " " + ShellQuote(a);
  return {launch.suProgram, "-c", command, "--", launch.user};
}

// A prompt is output that, apart from trailing blanks, ends in ":".
bool EndsInPrompt(const std::string& chatter) {
  size_t end = chatter.find_last_not_of(" \t");
  return end != std::string::npos && chatter[end] == ':';
}

void EndChild(int pid) {
  if (pid <= 0) return;
  for (int i = 0; i < 50; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    struct timespec pause = {0, 10 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// Reads su's output until the helper announces itself, answering the one
// password prompt. Accepted, Refused (su ended or asked again after the
// password) or Failed (time-out, su ended without asking).
HelperStart AwaitHelper(int master, std::string_view password, int timeoutMs) {
  std::string chatter;
  bool answered = false;
  HelperStart outcome = HelperStart::Failed;
  const int64_t deadline = NowMs() + timeoutMs;
  for (;;) {
    int64_t left = deadline - NowMs();
    if (left <= 0) break;
    pollfd p{master, POLLIN, 0};
    int ready = poll(&p, 1, int(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[512];
    ssize_t n = read(master, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {  // su ended: the terminal is gone
      outcome = answered ? HelperStart::Refused : HelperStart::Failed;
      break;
    }
    chatter.append(buffer, size_t(n));
    SecureClear(buffer, sizeof buffer);
    if (chatter.find(kReadyToken) != std::string::npos) {
      outcome = HelperStart::Accepted;
      break;
    }
    if (chatter.size() > kMaxChatter) chatter.erase(0, chatter.size() - kMaxChatter);
    if (!EndsInPrompt(chatter)) continue;
    if (answered) {  // asked again: the password was not taken
      outcome = HelperStart::Refused;
      break;
    }
    answered = WriteAll(master, password.data(), password.size()) && WriteAll(master, "\n", 1);
    if (!answered) break;
    chatter.clear();
  }
  SecureClear(chatter);
  return outcome;
}

// --- the helper's side ---------------------------------------------------

bool SplitPath(const std::string& path, std::string& folder, std::string& leaf) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos || slash + 1 >= path.size()) return false;
  folder = slash == 0 ? "/" : path.substr(0, slash);
  leaf = path.substr(slash + 1);
  return leaf != "." && leaf != "..";
}

}  // namespace

bool HelperMakeFolders(const std::string& folder) {
  if (folder.empty() || folder[0] != '/') return false;
  std::string prefix;
  size_t pos = 1;
  while (pos <= folder.size()) {
    size_t next = folder.find('/', pos);
    if (next == std::string::npos) next = folder.size();
    prefix = folder.substr(0, next);
    pos = next + 1;
    if (prefix.size() <= 1 || prefix.back() == '/') continue;
    if (mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  struct stat st{};
  std::string last = folder;
  while (last.size() > 1 && last.back() == '/') last.pop_back();
  // The folder itself must be a real folder, not a link to one elsewhere.
  return lstat(last.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Replaces the regular file at path (or makes it) through the one file
// replacement; what stands there and is no regular file is refused. A
// replaced file keeps its permission bits, a new program file gets rwxr-xr-x.
bool HelperReplaceFile(const std::string& path, std::string_view data) {
  std::string folder, leaf;
  if (path.empty() || path[0] != '/' || !SplitPath(path, folder, leaf)) return false;
  struct stat st{};
  const bool exists = lstat(path.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) return false;  // a link, a folder, a device
  const bool program = data.size() >= 4 && data.substr(0, 4) == "\x7f" "ELF";
  FileReplacement file;
  if (!file.Begin(path, program ? NewFileAccess::ProgramForAll : NewFileAccess::ReadableByAll,
                  TemporaryName::Unique))
    return false;
  if (exists && !file.SetPermissions(st.st_mode & 07777)) return false;
  return file.Write(data) && file.Commit();
}

namespace {

bool SetRaw(int fd) {
  termios mode{};
  if (tcgetattr(fd, &mode) != 0) return false;
  cfmakeraw(&mode);
  return tcsetattr(fd, TCSANOW, &mode) == 0;
}

}  // namespace

bool HelperNeedsPassword() { return true; }

std::unique_ptr<PrivilegedHelper> PrivilegedHelper::Start(const HelperLaunch& launch,
                                                          std::string_view password,
                                                          HelperStart& outcome) {
  outcome = HelperStart::Failed;
  if (launch.user.empty() || launch.helperProgram.empty() || launch.suProgram.empty())
    return nullptr;
  std::string slaveName;
  int master = OpenTerminal(slaveName);
  if (master < 0) return nullptr;
  std::vector<std::string> argv = SuArguments(launch);
  pid_t pid = fork();
  if (pid < 0) {
    close(master);
    return nullptr;
  }
  if (pid == 0) RunSu(slaveName, argv);
  outcome = AwaitHelper(master, password, launch.timeoutMs);
  if (outcome != HelperStart::Accepted) {
    close(master);
    kill(pid, SIGTERM);
    EndChild(pid);
    return nullptr;
  }
  return std::unique_ptr<PrivilegedHelper>(new PrivilegedHelper(master, pid));
}

bool PrivilegedHelper::Send(const void* data, size_t size) {
  return channel_ >= 0 && WriteAll(int(channel_), data, size);
}

bool PrivilegedHelper::Receive(void* data, size_t size) {
  return channel_ >= 0 && ReadAll(int(channel_), data, size);
}

void PrivilegedHelper::Close() {
  if (channel_ < 0) return;
  close(int(channel_));
  channel_ = -1;
  EndChild(int(process_));
  process_ = -1;
}

int ServePrivilegedRequests(const std::string& channel) {
  if (!channel.empty() || !SetRaw(0)) return 1;
  if (!WriteAll(1, kReadyToken.data(), kReadyToken.size())) return 1;
  return ServeHelperRequests({[](void* d, size_t n) { return ReadAll(0, d, n); },
                              [](const void* d, size_t n) { return WriteAll(1, d, n); }});
}

}  // namespace velva::os
