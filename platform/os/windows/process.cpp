/*
 * Starts and watches child processes on Windows. Start resolves the program and builds the child's
 * standard handles (inherited, NUL or a capture pipe). It then hands the process handle and the
 * pipe read ends to Adopt. Wait loops over Reap and Collect in short steps until the child ends or
 * time runs out, keeping at most maxCaptured_ bytes per stream, and then closes the pipes. Kill
 * ends and reaps the child, and the destructor calls it. Child functions run by starting this
 * program again with kChildFunctionOption and a registered name, which RunChildFunctionIfAsked
 * looks for at startup.
 */
#include "platform/os/process.h"
#include "platform/os/termination.h"

#include "platform/os/windows/windows_api.h"

#include <algorithm>
#include <chrono>

#include <shellapi.h>

#include <cstdio>

#include "platform/os/program_path.h"
#include "platform/os/windows/child_environment.h"
#include "platform/os/windows/command_line.h"
#include "platform/os/windows/owned_handle.h"
#include "platform/os/windows/wide_text.h"

namespace velva::os {

namespace {

// Each pass of Wait waits at most this long, so captured pipes are emptied roughly every 10 ms
// while the child runs.
constexpr DWORD kLookAgainMs = 10;  // how often the pipes are read while waiting
constexpr DWORD kReadChunk = 65536;

HANDLE Native(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }
// Maps a null handle to -1, the value every member here uses for "none".
intptr_t Number(HANDLE handle) { return handle == nullptr ? -1 : reinterpret_cast<intptr_t>(handle); }

bool IsAbsolute(const std::string& path) {
  // "C:\x" and "C:/x" count as absolute; the drive-relative "C:x" does not.
  const bool drive = path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
  // Both leading characters must be the same separator: "\\server" and "//server" pass, but
  // "\/server" does not.
  const bool share = path.size() >= 2 && (path[0] == '\\' || path[0] == '/') && path[0] == path[1];
  return drive || share;
}

// The program's path: absolute as given, or found by the system's search
// (PATH, with ".exe" added) when asked to search.
std::string ResolveProgram(const ProcessCommand& command, std::string& error) {
  if (command.arguments.empty() || command.arguments[0].empty()) {
    error = "no program given";
    return "";
  }
  const std::string& program = command.arguments[0];
  if (IsAbsolute(program)) return program;
  // Relative paths that contain a separator are refused even when searchPath is set; only bare
  // names are searched.
  if (!command.searchPath || program.find_first_of("\\/") != std::string::npos) {
    error = "the program path is not absolute: " + program;
    return "";
  }
  // 32768 characters is the longest path the wide APIs accept, and a result that fills the buffer
  // is treated as not found.
  wchar_t found[32768];
  // SearchPathW appends ".exe" only when the name has no extension of its own, so "cmd" finds
  // cmd.exe.
  const DWORD length = SearchPathW(nullptr, Wide(program).c_str(), L".exe", DWORD(std::size(found)), found, nullptr);
  if (length == 0 || length >= std::size(found)) {
    error = "not found in PATH: " + program;
    return "";
  }
  return Utf8(std::wstring(found, length));
}

// The handle a child stream is connected to; `ours` is the read end of a
// capture pipe. Handles given to the child are inheritable, ours are not.
bool ChildHandle(ChildStream use, DWORD standard, OwnedHandle& child, OwnedHandle& ours) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  switch (use) {
    case ChildStream::Inherit: {
      HANDLE handle = GetStdHandle(standard);
      // When we have no such standard handle, the child gets none either: child stays empty and
      // this still counts as success.
      if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return true;
      HANDLE copy = nullptr;
      // An inheritable duplicate is made so our own handle keeps its flags. If duplication fails,
      // copy stays null and the child goes without that stream.
      DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS);
      child = OwnedHandle(copy);
      return true;
    }
    case ChildStream::Discard:
      child = OwnedHandle(CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                      OPEN_EXISTING, 0, nullptr));
      return bool(child);
    case ChildStream::Capture: {
      HANDLE read = nullptr, write = nullptr;
      if (!CreatePipe(&read, &write, &inherit, 0)) return false;
      // Only the write end reaches the child; the read end stays ours alone.
      SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
      ours = OwnedHandle(read);
      child = OwnedHandle(write);
      return true;
    }
  }
  return false;
}

// Reads what the pipe holds now (without waiting); keeps at most `limit`
// bytes. Closes the pipe once the child's end is closed.
void Drain(intptr_t& pipe, std::string& into, size_t limit) {
  for (;;) {
    if (pipe < 0) return;
    DWORD available = 0;
    // PeekNamedPipe fails once every write end is closed, both the child's and any it passed on.
    // That is how the end of output is detected, and the pipe is closed then.
    if (!PeekNamedPipe(Native(pipe), nullptr, 0, nullptr, &available, nullptr)) {
      CloseHandle(Native(pipe));
      pipe = -1;
      return;
    }
    if (available == 0) return;
    char buffer[kReadChunk];
    DWORD got = 0;
    // Reading no more than is available keeps ReadFile from blocking.
    if (!ReadFile(Native(pipe), buffer, std::min<DWORD>(available, kReadChunk), &got, nullptr) || got == 0)
      return;
    // Bytes past the limit are still read and then dropped, so the child can keep writing. With a
    // limit of 100 and 80 bytes held, a 50-byte read keeps 20.
    if (into.size() < limit) into.append(buffer, std::min<size_t>(got, limit - into.size()));
  }
}

int RemainingMs(std::chrono::steady_clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  // Clamped at 0, so a deadline already passed reads as no time left.
  return int(std::max<int64_t>(left.count(), 0));
}

}  // namespace

Process::~Process() {
  Kill();
  // Kill usually closes the pipes already through Wait(0); exchanging in -1 means no pipe is
  // closed twice.
  for (intptr_t* pipe : {&outputPipe_, &errorPipe_})
    if (*pipe >= 0) CloseHandle(Native(std::exchange(*pipe, -1)));
}

bool Process::Start(const ProcessCommand& command) {
  startError_.clear();
  end_ = ProcessEnd{};
  output_.clear();
  errors_.clear();
  const std::string program = ResolveProgram(command, startError_);
  if (program.empty()) return false;
  OwnedHandle input, output, errors, outputRead, errorRead, unused;
  // Standard input always inherits ours; only output and errors follow the command.
  if (!ChildHandle(ChildStream::Inherit, STD_INPUT_HANDLE, input, unused) ||
      !ChildHandle(command.output, STD_OUTPUT_HANDLE, output, outputRead) ||
      !ChildHandle(command.errors, STD_ERROR_HANDLE, errors, errorRead)) {
    startError_ = "no pipe for the child's output";
    return false;
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // With STARTF_USESTDHANDLES the child uses exactly these three handles, including null ones for
  // streams we have no handle for.
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input.get();
  startup.hStdOutput = output.get();
  startup.hStdError = errors.get();
  std::wstring line = CommandLineOf(command.arguments);
  std::wstring environment = ChildEnvironment(command.environment);
  const std::wstring folder = Wide(command.workingFolder);
  PROCESS_INFORMATION started{};
  // Passing TRUE lets the child inherit every inheritable handle in this process, not just these
  // three. The command line is passed as a writable buffer because CreateProcessW may modify it.
  if (!CreateProcessW(Wide(program).c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                      environment.data(), folder.empty() ? nullptr : folder.c_str(), &startup, &started)) {
    startError_ = "cannot start " + program + " (system error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  CloseHandle(started.hThread);
  // release hands the read ends to Process. The child's ends held in input, output and errors
  // close on return, which leaves the child as the only writer.
  Adopt(Number(started.hProcess), Number(outputRead.release()), Number(errorRead.release()), command);
  return true;
}

// A function of ours runs in a child only where the system can copy a
// running process; here the program is started again with a name instead
// (StartNamedFunction).
bool Process::StartFunction(const std::function<int()>&, const ProcessCommand&) {
  startError_ = "this system cannot run a function in a child process; name it instead";
  return false;
}

bool Process::StartNamedFunction(const std::string& name, const std::vector<std::string>& arguments,
                                 const ProcessCommand& streams) {
  // Checked here so that an unknown name fails at once, instead of in the child with
  // kChildFunctionUnknown.
  if (FindChildFunction(name) == nullptr) {
    startError_ = "no function of that name: " + name;
    return false;
  }
  ProcessCommand command = streams;
  command.arguments = {ProgramPath(), kChildFunctionOption, name};
  command.arguments.insert(command.arguments.end(), arguments.begin(), arguments.end());
  // ProgramPath is used as given, and the cleared working folder makes the child start in this
  // process's current folder.
  command.searchPath = false;
  command.workingFolder.clear();
  return Start(command);
}

// The arguments come from the UTF-16 command line: argv holds them in the
// ANSI code page, which cannot carry every name.
void RunChildFunctionIfAsked(int, char**) {
  int count = 0;
  LPWSTR* items = CommandLineToArgvW(GetCommandLineW(), &count);
  if (items == nullptr) return;
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(Utf8(items[i]));
  LocalFree(items);
  // The expected layout is the program, then the option, then the name, then the function's own
  // arguments from index 3 on.
  if (arguments.size() < 3 || arguments[1] != kChildFunctionOption) return;
  ChildFunction body = FindChildFunction(arguments[2]);
  int code = kChildFunctionUnknown;
  try {
    if (body != nullptr) code = body(std::vector<std::string>(arguments.begin() + 3, arguments.end()));
  } catch (...) {
    code = kChildFunctionThrew;
  }
  // ExitProcess ends the process without returning through main, so buffered C output is flushed
  // first.
  std::fflush(nullptr);
  ExitProcess(UINT(code));
}

void Process::Adopt(intptr_t child, intptr_t outputPipe, intptr_t errorPipe, const ProcessCommand& command) {
  id_ = child;
  watch_ = child;
  outputPipe_ = outputPipe;
  errorPipe_ = errorPipe;
  maxCaptured_ = command.maxCapturedBytes;
  endOnTermination_ = command.endOnTermination;
}

bool Process::Collect(int timeoutMs) {
  Drain(outputPipe_, output_, maxCaptured_);
  Drain(errorPipe_, errors_, maxCaptured_);
  // The wait returns as soon as the child ends, or otherwise after timeoutMs. Its result is not
  // needed because Reap checks again.
  if (id_ >= 0) WaitForSingleObject(Native(id_), DWORD(timeoutMs));
  return true;
}

void Process::Reap(bool block) {
  if (id_ < 0) return;
  // Without block, a child that is still running leaves every field unchanged.
  if (WaitForSingleObject(Native(id_), block ? INFINITE : 0) != WAIT_OBJECT_0) return;
  DWORD code = 0;
  GetExitCodeProcess(Native(id_), &code);
  // Kill fills end_ before reaping, so a killed child keeps exited false and code -1 instead of
  // the exit code 1 that TerminateProcess recorded.
  if (!end_.ended) {
    end_.ended = true;
    end_.exited = true;
    end_.exitCode = int(code);
  }
  CloseHandle(Native(id_));
  id_ = watch_ = -1;
}

bool Process::Wait(int timeoutMs) {
  // A negative timeout means no limit, and the deadline is then never read.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  for (;;) {
    Reap(false);
    if (id_ < 0) break;
    const int leftMs = timeoutMs < 0 ? int(kLookAgainMs) : RemainingMs(deadline);
    // expired is decided before this pass's Collect, so one last drain and reap still happen at
    // the deadline. For Wait(0) on a running child that means one Collect(0), one more Reap, and a
    // return of false.
    const bool expired = timeoutMs >= 0 && leftMs == 0;
    Collect(std::min<int>(leftMs, kLookAgainMs));
    // Returns while the child is still running and its pipes are still open.
    if (endOnTermination_ && TerminationRequested()) return false;  // the caller ends the child
    if (expired) {
      Reap(false);
      // Still running at the deadline: the pipes stay open for a later Wait.
      if (id_ >= 0) return false;
      break;
    }
  }
  // The child has ended: take what it left in the pipes. A grandchild that
  // keeps a pipe open is not waited for.
  Drain(outputPipe_, output_, maxCaptured_);
  Drain(errorPipe_, errors_, maxCaptured_);
  for (intptr_t* pipe : {&outputPipe_, &errorPipe_})
    if (*pipe >= 0) CloseHandle(Native(std::exchange(*pipe, -1)));
  return end_.ended;
}

bool Process::Kill() {
  Reap(false);
  if (id_ < 0) return false;
  // The child is ended with exit code 1, and end_ then records it as ended but not exited, with
  // code -1.
  TerminateProcess(Native(id_), 1);
  end_ = ProcessEnd{true, false, -1};
  Reap(true);
  // By now the child has been reaped, so Wait(0) skips its loop and only drains and closes the
  // pipes.
  Wait(0);  // closes the pipes
  return true;
}

bool Process::Running() const { return id_ >= 0; }

bool StartDetached(const ProcessCommand& command) {
  std::string error;
  const std::string program = ResolveProgram(command, error);
  if (program.empty()) return false;
  std::wstring line = CommandLineOf(command.arguments);
  std::wstring environment = ChildEnvironment(command.environment);
  const std::wstring folder = Wide(command.workingFolder);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  // No handles inherited, no console shared: the program lives on its own.
  if (!CreateProcessW(Wide(program).c_str(), line.data(), nullptr, nullptr, FALSE,
                      CREATE_UNICODE_ENVIRONMENT | DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP,
                      environment.data(), folder.empty() ? nullptr : folder.c_str(), &startup, &started))
    return false;
  CloseHandle(started.hThread);
  // Both handles are closed at once: nothing here waits for the program or reads its exit code.
  CloseHandle(started.hProcess);
  return true;
}

void EndProcessNow(int exitCode) {
  // Terminating the current process skips atexit handlers and DLL detach notifications.
  TerminateProcess(GetCurrentProcess(), UINT(exitCode));
  ExitProcess(UINT(exitCode));  // not reached: the process cannot refuse its own end
}

}  // namespace velva::os
