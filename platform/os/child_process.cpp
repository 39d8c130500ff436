/*
 * Starts programs with posix_spawn or runs functions in a forked child, and waits with waitpid.
 * StartProgram's pid is used by WaitForProgram, KillProgram and ProgramStillRunning; the first two
 * reap the child and clear the handle. RunInChild reads the merged output through a non-blocking
 * pipe while polling for the exit, and RunProgramForOutput builds on it with execv.
 */
#include "platform/os/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

extern char** environ;

namespace velva::os {

namespace {

// Monotonic milliseconds, so deadlines ignore changes of the wall clock.
long long NowMs() {
  timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

ChildOutcome FromStatus(int status) {
  ChildOutcome outcome;
  outcome.started = true;
  if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
  outcome.signalled = WIFSIGNALED(status);
  return outcome;
}

// Waits for pid until the deadline (< 0: none); kills it when it passes.
ChildOutcome Reap(int pid, long long deadline) {
  for (;;) {
    int status = 0;
    // Without a deadline waitpid blocks; with one it polls, sleeping 5 ms between empty tries.
    int flags = deadline < 0 ? 0 : WNOHANG;
    int got = waitpid(pid, &status, flags);
    if (got == pid) return FromStatus(status);
    // A wait error other than an interrupt ends with started true and exitCode -1.
    if (got < 0 && errno != EINTR) return ChildOutcome{true, false, false, -1};
    if (deadline >= 0 && NowMs() >= deadline) {
      kill(pid, SIGKILL);
      // SIGKILL cannot be caught, so this blocking wait ends; it repeats only when interrupted.
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      ChildOutcome outcome = FromStatus(status);
      outcome.timedOut = true;
      return outcome;
    }
    if (got == 0) usleep(5000);
  }
}

}  // namespace

ProgramHandle StartProgram(const ProgramStart& start) {
  // posix_spawn takes argv[0] as a path without searching, so only an absolute one is accepted.
  if (start.arguments.empty() || start.arguments[0].empty() || start.arguments[0][0] != '/') return {};
  std::vector<char*> argv;
  for (const std::string& argument : start.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!start.workingFolder.empty())
    posix_spawn_file_actions_addchdir_np(&actions, start.workingFolder.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The child starts with default signal handling, whatever this process catches.
  sigset_t all;
  sigfillset(&all);
  posix_spawnattr_setsigdefault(&attributes, &all);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t pid = 0;
  int error = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? ProgramHandle{pid} : ProgramHandle{};
}

ChildOutcome WaitForProgram(ProgramHandle& handle, int timeoutMs) {
  if (handle.pid <= 0) return {};
  ChildOutcome outcome = Reap(handle.pid, timeoutMs < 0 ? -1 : NowMs() + timeoutMs);
  // Cleared even after a failed wait, so the pid is not waited for again.
  handle.pid = 0;
  return outcome;
}

ChildOutcome RunProgram(const ProgramStart& start, int timeoutMs) {
  ProgramHandle handle = StartProgram(start);
  return WaitForProgram(handle, timeoutMs);
}

bool ProgramStillRunning(const ProgramHandle& handle) {
  if (handle.pid <= 0) return false;
  siginfo_t info {};
  info.si_pid = 0;
  // WNOWAIT leaves an ended child waitable; si_pid stays 0 while it runs, and a failing waitid
  // counts as not running.
  return waitid(P_PID, id_t(handle.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

void KillProgram(ProgramHandle& handle) {
  if (handle.pid <= 0) return;
  kill(handle.pid, SIGKILL);
  int status = 0;
  while (waitpid(handle.pid, &status, 0) < 0 && errno == EINTR) {
  }
  handle.pid = 0;
}

FunctionOutcome RunInChild(const std::function<int()>& body, int timeoutMs, size_t outputLimit) {
  FunctionOutcome result;
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return result;
  // Flushing before fork keeps buffered output from being written twice, once per process.
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) {
    close(pipeFds[0]);
    close(pipeFds[1]);
    return result;
  }
  if (pid == 0) {
    // An interrupt ends the child, whatever this process does with one.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    dup2(pipeFds[1], 1);
    dup2(pipeFds[1], 2);
    int code = body();
    std::fflush(nullptr);
    // Only the low 8 bits of the code reach the parent; _exit skips the copied process's exit
    // handlers.
    _exit(code & 0xff);
  }
  close(pipeFds[1]);
  fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
  long long deadline = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
  auto drain = [&] {
    char buffer[4096];
    for (;;) {
      ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return n == 0;  // true at the end of the stream
      // Bytes past outputLimit are still read and dropped, so the child never blocks on a full
      // pipe.
      size_t room = outputLimit > result.output.size() ? outputLimit - result.output.size() : 0;
      result.output.append(buffer, std::min(room, size_t(n)));
    }
  };
  // Reads while the child runs; a program it left running may keep the pipe
  // open, so the child's own end, not the end of the stream, stops the loop.
  for (;;) {
    pollfd entry{pipeFds[0], POLLIN, 0};
    poll(&entry, 1, 20);
    drain();
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      drain();
      result.outcome = FromStatus(status);
      break;
    }
    if (deadline >= 0 && NowMs() >= deadline) {
      // Reap with a deadline of now kills and reaps the child at once unless it has just ended.
      result.outcome = Reap(pid, NowMs());
      break;
    }
  }
  close(pipeFds[0]);
  return result;
}

FunctionOutcome RunProgramForOutput(const ProgramStart& start, int timeoutMs) {
  if (start.arguments.empty() || start.arguments[0].empty() || start.arguments[0][0] != '/') return {};
  std::vector<char*> argv;
  for (const std::string& argument : start.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  return RunInChild(
      [&] {
        // 127 marks a failed chdir or exec; the parent cannot tell it from a program's own 127.
        if (!start.workingFolder.empty() && chdir(start.workingFolder.c_str()) != 0) return 127;
        execv(argv[0], argv.data());
        return 127;
      },
      timeoutMs);
}

}  // namespace velva::os
