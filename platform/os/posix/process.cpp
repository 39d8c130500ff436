/*
 * Runs child processes and collects their output. A child is either a program started with
 * posix_spawn or a function run in a forked copy of this process, and its standard output and
 * error can be captured through non-blocking pipes. Start and StartFunction prepare the streams,
 * then Adopt stores the child id, an end-watch descriptor, the pipes and the capture limit in the
 * Process. Wait alternates Reap (waitpid) with Collect (poll, then drain both pipes) until the
 * child ends or the deadline passes, then drains and closes the pipes. Kill and the destructor end
 * a running child with SIGKILL. StartDetached double-forks so that nobody waits for the program.
 */
#include "platform/os/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/os/environment.h"
#include "platform/os/termination.h"

// The current process environment, which ChildEnvironment copies as the base for a child's.
extern char** environ;

namespace velva::os {

namespace {

constexpr int kLookAgainMs = 10;  // how often the end is checked without an end signal
// Bytes per read in Drain; the buffer lives on the stack.
constexpr size_t kReadChunk = 65536;
// 16 reads of 65536 bytes let one Drain call take at most 1 MiB before it returns to the wait
// loop.
constexpr int kChunksPerDrain = 16;  // a child that never stops writing must not hold up a time-out
// Used only when PATH is unset.
constexpr const char* kDefaultSearchPath = "/usr/local/bin:/usr/bin:/bin";

// A value of -1 means that end is not open, so ClosePipe can be called on a pipe that was never
// opened.
struct Pipe {
  int read = -1;
  int write = -1;
};

// Resetting to -1 makes a second call do nothing.
void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

void ClosePipe(Pipe& pipe) {
  CloseFd(pipe.read);
  CloseFd(pipe.write);
}

// A pipe for a captured stream; its read end does not block.
bool OpenPipe(ChildStream use, Pipe& pipe) {
  // Inherit and Discard need no pipe, so both ends stay -1.
  if (use != ChildStream::Capture) return true;
  int fds[2];
  // Close-on-exec keeps the parent's ends out of other children; the child's copy made by dup2
  // does not carry the flag, so it survives exec.
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  pipe.read = fds[0];
  pipe.write = fds[1];
  // With no data waiting, a read fails with EAGAIN instead of blocking, which lets Drain stop.
  fcntl(pipe.read, F_SETFL, fcntl(pipe.read, F_GETFL) | O_NONBLOCK);
  return true;
}

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The program's path: absolute as given, or found in PATH when asked to search.
std::string ResolveProgram(const ProcessCommand& command, std::string& error) {
  if (command.arguments.empty() || command.arguments[0].empty()) {
    error = "no program given";
    return "";
  }
  const std::string& program = command.arguments[0];
  // An absolute path is not checked here; if it cannot run, posix_spawn reports the failure.
  if (program[0] == '/') return program;
  if (!command.searchPath || program.find('/') != std::string::npos) {
    error = "the program path is not absolute: " + program;
    return "";
  }
  std::string search = EnvironmentVariable("PATH").value_or(kDefaultSearchPath);
  // `<=` also visits a trailing empty entry, and an empty entry means the current folder. For
  // "/bin::/usr/bin" (14 characters) the folders tried are "/bin", "." and "/usr/bin", and then
  // start becomes 15 and the loop ends.
  for (size_t start = 0; start <= search.size();) {
    size_t end = std::min(search.find(':', start), search.size());
    std::string folder = end > start ? search.substr(start, end - start) : ".";
    std::string candidate = folder + "/" + program;
    if (IsExecutableFile(candidate)) return candidate;
    start = end + 1;
  }
  error = program + " was not found in PATH";
  return "";
}

// Our environment with the changes applied; false for a change of a bad name.
bool ChildEnvironment(const std::vector<EnvironmentChange>& changes,
                      std::vector<std::string>& entries, std::string& error) {
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
    entries.emplace_back(*entry);
  for (const EnvironmentChange& change : changes) {
    // A NUL byte inside a value would cut the entry short, because exec takes NUL-terminated
    // strings.
    if (!IsEnvironmentName(change.name) ||
        (change.value && change.value->find('\0') != std::string::npos)) {
      error = "bad environment variable: " + change.name;
      return false;
    }
    std::string prefix = change.name + "=";
    // Every entry that begins with "NAME=" is removed, duplicates included. The entry is then
    // added back only if a value is given, so a change without a value unsets the variable.
    std::erase_if(entries, [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
    if (change.value) entries.push_back(prefix + *change.value);
  }
  return true;
}

// The NULL-terminated array that exec wants; points into `texts`.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  // The pointers are valid only while `texts` stays alive and unchanged, which is why callers keep
  // their string vectors in place until the spawn or exec.
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

bool AddStream(posix_spawn_file_actions_t& actions, int fd, ChildStream use, const Pipe& pipe) {
  // Capture puts the pipe's write end on `fd`, Discard opens /dev/null on it, and Inherit adds no
  // action. The result is false only when an action could not be recorded.
  if (use == ChildStream::Capture) return posix_spawn_file_actions_adddup2(&actions, pipe.write, fd) == 0;
  if (use == ChildStream::Discard)
    return posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_WRONLY, 0) == 0;
  return true;
}

// In a child before it runs: connects `fd` as asked. Only async-signal-safe calls.
void ConnectStream(int fd, ChildStream use, const Pipe& pipe, int nullDevice) {
  // Inherit changes nothing. If /dev/null could not be opened (`nullDevice` is -1), Discard also
  // leaves the stream inherited.
  if (use == ChildStream::Capture) dup2(pipe.write, fd);
  if (use == ChildStream::Discard && nullDevice >= 0) dup2(nullDevice, fd);
}

// Appends what the pipe holds now (up to kChunksPerDrain reads); closes it at
// its end.
void Drain(int& fd, std::string& into, size_t limit) {
  char buffer[kReadChunk];
  for (int chunk = 0; fd >= 0 && chunk < kChunksPerDrain; ++chunk) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    // The retry still uses up one of the kChunksPerDrain turns.
    if (got < 0 && errno == EINTR) continue;
    // The pipe is empty for now but still open, so it is kept for the next poll.
    if (got < 0 && errno == EAGAIN) return;
    // A read of 0 means every writer has closed the pipe. Any other error is handled the same way:
    // fd becomes -1, and later polls and drains skip it.
    if (got <= 0) {
      CloseFd(fd);
      return;
    }
    // Bytes past the limit are read and dropped so that the child never blocks on a full pipe.
    // With limit 100, 90 bytes held and 50 read, 10 bytes are kept and 40 dropped.
    size_t room = into.size() < limit ? limit - into.size() : 0;
    into.append(buffer, std::min(room, size_t(got)));
  }
}

// A descriptor that becomes readable when the child ends; -1 where the system
// has none (the end is then looked for regularly).
int WatchEnd(pid_t child) {
#ifdef SYS_pidfd_open
  // pidfd_open fails with -1, and then Wait falls back to checking every kLookAgainMs.
  return int(syscall(SYS_pidfd_open, child, 0));
#else
  (void)child;
  return -1;
#endif
}

// Once the deadline has passed this gives 0, never a negative value.
int RemainingMs(std::chrono::steady_clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return int(std::max<int64_t>(0, left.count()));
}

}  // namespace

Process::~Process() {
  // Kill sends SIGKILL and reaps the child, so it does not outlive this object.
  if (id_ >= 0) Kill();
  // The descriptors are stored as intptr_t. Kill may already have set them to -1, which CloseFd
  // skips.
  int out = int(outputPipe_), err = int(errorPipe_), watch = int(watch_);
  CloseFd(out);
  CloseFd(err);
  CloseFd(watch);
}

bool Process::Start(const ProcessCommand& command) {
  startError_.clear();
  // A Process holds one child at a time.
  if (id_ >= 0) {
    startError_ = "a child is still running";
    return false;
  }
  std::string program = ResolveProgram(command, startError_);
  // These are copies because Pointers needs non-const strings that stay alive across the spawn.
  std::vector<std::string> arguments = command.arguments, environment;
  if (program.empty() || !ChildEnvironment(command.environment, environment, startError_)) return false;
  Pipe out, err;
  // If the second pipe fails, only `out` can be open, because OpenPipe fills a Pipe only after
  // pipe2 succeeds.
  if (!OpenPipe(command.output, out) || !OpenPipe(command.errors, err)) {
    ClosePipe(out);
    startError_ = "no pipe for the output";
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // If any file action cannot be added, ENOMEM is used as the spawn error without spawning.
  bool ready = AddStream(actions, STDOUT_FILENO, command.output, out) &&
               AddStream(actions, STDERR_FILENO, command.errors, err) &&
               (command.workingFolder.empty() ||
                posix_spawn_file_actions_addchdir_np(&actions, command.workingFolder.c_str()) == 0);
  std::vector<char*> argv = Pointers(arguments), envp = Pointers(environment);
  pid_t child = -1;
  // posix_spawn returns an error number rather than setting errno.
  int failed = ready ? posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data())
                     : ENOMEM;
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write ends are closed whatever the outcome, so that reads see end-of-file once
  // the child closes its copies.
  CloseFd(out.write);
  CloseFd(err.write);
  if (failed != 0) {
    ClosePipe(out);
    ClosePipe(err);
    startError_ = "cannot start " + program + ": " + std::strerror(failed);
    return false;
  }
  Adopt(child, out.read, err.read, command);
  return true;
}

bool Process::StartNamedFunction(const std::string& name, const std::vector<std::string>& arguments,
                                 const ProcessCommand& streams) {
  ChildFunction body = FindChildFunction(name);
  if (body == nullptr) {
    startError_ = "no function of that name: " + name;
    return false;
  }
  // Capturing `arguments` by reference holds because the forked child runs the lambda inside this
  // call and then exits.
  return StartFunction([body, &arguments] { return body(arguments); }, streams);
}

// Only a program started with the option by hand gets here: children of
// named functions are forked copies that call the body directly.
void RunChildFunctionIfAsked(int argc, char** argv) {
  // Expected arguments are the option, the function name, and then that function's own arguments.
  if (argc < 3 || std::string(argv[1]) != kChildFunctionOption) return;
  ChildFunction body = FindChildFunction(argv[2]);
  // An unknown name exits with kChildFunctionUnknown and an exception exits with
  // kChildFunctionThrew.
  int code = kChildFunctionUnknown;
  try {
    if (body != nullptr) code = body(std::vector<std::string>(argv + 3, argv + argc));
  } catch (...) {
    code = kChildFunctionThrew;
  }
  // _exit skips stdio flushing, atexit handlers and destructors, so buffered output is flushed by
  // hand first.
  std::fflush(nullptr);
  _exit(code);
}

bool Process::StartFunction(const std::function<int()>& body, const ProcessCommand& streams) {
  startError_.clear();
  if (id_ >= 0) {
    startError_ = "a child is still running";
    return false;
  }
  Pipe out, err;
  if (!OpenPipe(streams.output, out) || !OpenPipe(streams.errors, err)) {
    ClosePipe(out);
    startError_ = "no pipe for the output";
    return false;
  }
  // Opened in the parent so that the child only needs dup2. On failure Discard streams stay
  // inherited.
  int nullDevice = open("/dev/null", O_WRONLY | O_CLOEXEC);
  std::fflush(nullptr);  // what is buffered now belongs to this process, not to the child's output
  pid_t child = fork();
  if (child == 0) {
    ConnectStream(STDOUT_FILENO, streams.output, out, nullDevice);
    ConnectStream(STDERR_FILENO, streams.errors, err, nullDevice);
    // This value remains the exit code if the body throws.
    int code = kChildFunctionThrew;
    try {
      code = body();
    } catch (...) {
    }
    // Without this flush, output buffered by the body would not reach the pipe before _exit.
    std::fflush(nullptr);
    _exit(code);
  }
  // The parent closes its copies of the null device and the write ends whether or not fork
  // succeeded.
  CloseFd(nullDevice);
  CloseFd(out.write);
  CloseFd(err.write);
  if (child < 0) {
    ClosePipe(out);
    ClosePipe(err);
    startError_ = std::string("no child process: ") + std::strerror(errno);
    return false;
  }
  Adopt(child, out.read, err.read, streams);
  return true;
}

void Process::Adopt(intptr_t child, intptr_t outputPipe, intptr_t errorPipe, const ProcessCommand& command) {
  // Results from a previous child are cleared.
  end_ = ProcessEnd{};
  output_.clear();
  errors_.clear();
  id_ = child;
  // May be -1, and Wait then checks for the end by polling with short waits.
  watch_ = WatchEnd(pid_t(child));
  outputPipe_ = outputPipe;
  errorPipe_ = errorPipe;
  maxCaptured_ = command.maxCapturedBytes;
  endOnTermination_ = command.endOnTermination;
}

void Process::Reap(bool block) {
  if (id_ < 0) return;
  int status = 0;
  pid_t done;
  do {
    // WNOHANG makes waitpid return 0 while the child still runs; EINTR is retried.
    done = waitpid(pid_t(id_), &status, block ? 0 : WNOHANG);
  } while (done < 0 && errno == EINTR);
  // A waitpid failure other than EINTR also marks the child as ended, with exited false and
  // exitCode -1.
  if (done == 0) return;
  end_.ended = true;
  end_.exited = done > 0 && WIFEXITED(status);
  end_.exitCode = end_.exited ? WEXITSTATUS(status) : -1;
  id_ = -1;
  int watch = int(watch_);
  // The watch descriptor is closed once the child is reaped.
  CloseFd(watch);
  watch_ = -1;
}

bool Process::Collect(int waitMs) {
  // Room for the four possible descriptors: wake, output, errors and watch.
  pollfd fds[4];
  nfds_t count = 0;
  // The termination handle wakes the poll so that Wait can notice TerminationRequested.
  int wake = endOnTermination_ ? TerminationWakeHandle() : -1;
  if (wake >= 0) fds[count++] = {wake, POLLIN, 0};
  if (outputPipe_ >= 0) fds[count++] = {int(outputPipe_), POLLIN, 0};
  if (errorPipe_ >= 0) fds[count++] = {int(errorPipe_), POLLIN, 0};
  if (watch_ >= 0) fds[count++] = {int(watch_), POLLIN, 0};
  int ready = poll(fds, count, waitMs);
  int out = int(outputPipe_), err = int(errorPipe_);
  // Both pipes are drained whatever woke the poll, including a timeout.
  Drain(out, output_, maxCaptured_);
  Drain(err, errors_, maxCaptured_);
  outputPipe_ = out;
  errorPipe_ = err;
  // An interrupted poll counts as success.
  return ready >= 0 || errno == EINTR;
}

bool Process::Wait(int timeoutMs) {
  // A negative timeout means no deadline. std::max keeps the deadline from moving into the past.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  for (;;) {
    Reap(false);
    if (id_ < 0) break;
    // Returns with the child still running and the pipes open.
    if (endOnTermination_ && TerminationRequested()) return false;
    int waitMs = timeoutMs < 0 ? -1 : RemainingMs(deadline);
    // Without a pidfd each wait is capped: with 400 ms left or no deadline it waits 10 ms.
    if (watch_ < 0) waitMs = waitMs < 0 ? kLookAgainMs : std::min(waitMs, kLookAgainMs);
    // Expiry is decided before Collect, so the last round still drains the pipes once before a
    // final Reap.
    bool expired = timeoutMs >= 0 && waitMs == 0;
    Collect(waitMs);
    if (expired) {
      Reap(false);
      // Past the deadline and still running: the pipes stay open for a later Wait.
      if (id_ >= 0) return false;
      break;
    }
  }
  // The child has ended: take what it left in the pipes. A grandchild that
  // keeps a pipe open is not waited for.
  int out = int(outputPipe_), err = int(errorPipe_);
  // Each final Drain takes at most kChunksPerDrain reads, and then the pipes are closed whatever
  // remains in them.
  Drain(out, output_, maxCaptured_);
  Drain(err, errors_, maxCaptured_);
  CloseFd(out);
  CloseFd(err);
  outputPipe_ = errorPipe_ = -1;
  return end_.ended;
}

bool Process::Kill() {
  // Reaping first means an already ended child is not signalled, and Kill returns false.
  Reap(false);
  if (id_ < 0) return false;
  kill(pid_t(id_), SIGKILL);
  // SIGKILL cannot be caught, so the blocking waitpid returns once the child dies.
  Reap(true);
  // With id_ at -1, Wait leaves its loop at once and reaches the final drain and close.
  Wait(0);  // closes the pipes
  return true;
}

bool Process::Running() const { return id_ >= 0; }

// The result tells only whether the intermediate child exited with 0; the grandchild's exec
// outcome is not reported.
bool StartDetached(const ProcessCommand& command) {
  std::string error;
  std::string program = ResolveProgram(command, error);
  std::vector<std::string> arguments = command.arguments, environment;
  if (program.empty() || !ChildEnvironment(command.environment, environment, error)) return false;
  std::vector<char*> argv = Pointers(arguments), envp = Pointers(environment);
  const char* folder = command.workingFolder.empty() ? nullptr : command.workingFolder.c_str();
  int nullDevice = open("/dev/null", O_WRONLY | O_CLOEXEC);
  Pipe none;
  // Capture is treated as Discard here, because no pipes are made.
  ChildStream output = command.output == ChildStream::Inherit ? ChildStream::Inherit : ChildStream::Discard;
  ChildStream errors = command.errors == ChildStream::Inherit ? ChildStream::Inherit : ChildStream::Discard;
  // Two forks: the grandchild belongs to init at once, so it leaves no zombie
  // behind and nobody waits for it. Children make only async-signal-safe calls.
  pid_t child = fork();
  if (child == 0) {
    if (fork() == 0) {
      // setsid gives the program its own session, away from our terminal.
      setsid();
      ConnectStream(STDOUT_FILENO, output, none, nullDevice);
      ConnectStream(STDERR_FILENO, errors, none, nullDevice);
      close_range(3, ~0U, 0);  // none of our files (the display connection) goes along
      // The program runs only if the chdir succeeds; otherwise, or if execve fails, the exit code
      // is 127.
      if (folder == nullptr || chdir(folder) == 0) execve(program.c_str(), argv.data(), envp.data());
      _exit(127);
    }
    // The intermediate child exits at once, leaving the grandchild without a parent that waits for
    // it.
    _exit(0);
  }
  if (nullDevice >= 0) close(nullDevice);
  if (child < 0) return false;
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Ends the process immediately, without destructors, atexit handlers or stdio flushing.
void EndProcessNow(int exitCode) { _exit(exitCode); }

}  // namespace velva::os
