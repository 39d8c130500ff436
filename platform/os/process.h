// Other programs started by ours: by argument vector (never through a shell),
// with an optional working folder, environment changes, captured output, a
// time-out and a kill; a function of ours run in a child process (a script
// run that must end after N ms); a detached start for handing a link to the
// desktop; and the immediate end of this process.
//
// A function run in a child: where the system can copy a running process
// (fork), any std::function runs in the copy (StartFunction). Windows cannot,
// so the portable form names the function instead: the program registers
// `ChildFunction` bodies by name (RegisterChildFunction, from a static
// object's constructor), calls RunChildFunctionIfAsked first thing in main,
// and RunNamedFunctionInChild starts the program itself again with the name
// and the arguments (on POSIX it still forks and calls the body directly).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velva::os {

// What a child's standard output or standard error is connected to.
enum class ChildStream {
  Inherit,  // ours
  Discard,  // nothing (the null device)
  Capture,  // collected, readable through Output() / Errors()
};

struct EnvironmentChange {
  std::string name;
  std::optional<std::string> value;  // nullopt removes the variable
};

struct ProcessCommand {
  // The program followed by its arguments, handed over unchanged (no shell
  // sees them). The program is an absolute path; only with `searchPath` is a
  // bare name (no "/") looked up in this process's PATH.
  std::vector<std::string> arguments;
  bool searchPath = false;
  std::string workingFolder;                   // "" keeps ours
  std::vector<EnvironmentChange> environment;  // applied to a copy of ours
  ChildStream output = ChildStream::Inherit;
  ChildStream errors = ChildStream::Inherit;
  size_t maxCapturedBytes = 1 << 20;  // per stream; more is read and dropped
  // A termination request caught while waiting (platform/os/termination.h)
  // ends the wait at once, as a time-out would: RunProcess and
  // RunFunctionInChild then kill the child.
  bool endOnTermination = false;
};

// How a child ended.
struct ProcessEnd {
  bool ended = false;   // false while it runs (or when it never started)
  bool exited = false;  // it exited with `exitCode`; false: it was killed
  int exitCode = -1;
};

// The exit code of a child whose function threw instead of returning.
constexpr int kChildFunctionThrew = 125;
// The exit code of a child asked for a function that is not registered.
constexpr int kChildFunctionUnknown = 126;

// One child process. Not copyable; the destructor kills and waits for a child
// that still runs, so none is left behind.
class Process {
 public:
  Process() = default;
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // Starts the program. False when it cannot be started (an empty or relative
  // program path, a program that is missing or not executable, no working
  // folder, no more processes); StartError() says why, for developers.
  bool Start(const ProcessCommand& command);

  // Runs `body` in a child process: a copy of this process holding only the
  // calling thread, so `body` must not wait for other threads or locks they
  // hold. The child ends with body's result as exit code. `streams` gives
  // output, errors and the capture limit; its other fields are not used.
  // Refused on Windows (StartError() says so): use StartNamedFunction.
  bool StartFunction(const std::function<int()>& body, const ProcessCommand& streams);

  // Runs the registered function `name` with `arguments` in a child process
  // (see RegisterChildFunction); `streams` as for StartFunction. False when
  // no function has that name or no child could be started.
  bool StartNamedFunction(const std::string& name, const std::vector<std::string>& arguments,
                          const ProcessCommand& streams);

  // Waits up to `timeoutMs` milliseconds (negative: as long as it takes) for
  // the child's end, collecting captured output meanwhile. True once it ended;
  // false also when the command asked to end on a termination request and one
  // has come.
  bool Wait(int timeoutMs);

  // Ends the child at once (it cannot refuse) and waits for it. True when it
  // was still running.
  bool Kill();

  bool Running() const;
  const ProcessEnd& End() const { return end_; }
  const std::string& Output() const { return output_; }
  const std::string& Errors() const { return errors_; }
  const std::string& StartError() const { return startError_; }

 private:
  void Adopt(intptr_t child, intptr_t outputPipe, intptr_t errorPipe, const ProcessCommand& command);
  bool Collect(int timeoutMs);
  void Reap(bool block);

  intptr_t id_ = -1;                       // the child while it is not reaped
  intptr_t watch_ = -1;                    // a handle that signals its end, when available
  intptr_t outputPipe_ = -1, errorPipe_ = -1;
  size_t maxCaptured_ = 0;
  bool endOnTermination_ = false;
  std::string output_, errors_, startError_;
  ProcessEnd end_;
};

struct ProcessResult {
  bool started = false;
  bool timedOut = false;  // it was killed because the time ran out
  ProcessEnd end;
  std::string output, errors;
  std::string startError;
};

// Starts `command`, waits up to `timeoutMs` (negative: no limit) and kills it
// when the time runs out.
ProcessResult RunProcess(const ProcessCommand& command, int timeoutMs = -1);

// The same for a function run in a child process (see StartFunction).
ProcessResult RunFunctionInChild(const std::function<int()>& body, int timeoutMs,
                                 const ProcessCommand& streams = {});

// The body of a function run in a child by name: the arguments it was given;
// its result is the child's exit code.
using ChildFunction = int (*)(const std::vector<std::string>& arguments);

// Registers body under name (letters, digits, "-"; a second registration of
// the name replaces the first). Returns true, so a file can register its
// functions with `const bool registered = RegisterChildFunction(...)`.
bool RegisterChildFunction(const std::string& name, ChildFunction body);

// The registered function of that name; nullptr when there is none.
ChildFunction FindChildFunction(const std::string& name);

// Call first thing in main. When this process was started to run a
// registered function, runs it and ends the process with its result (125
// when it threw, 126 for an unknown name); otherwise returns at once. On
// Windows the arguments come from the process's UTF-16 command line, not
// from argv.
void RunChildFunctionIfAsked(int argc, char** argv);

// The option that starts a program as the child of a named function
// (followed by the name and the function's arguments).
inline constexpr char kChildFunctionOption[] = "--velva-child-function";

// StartNamedFunction, waited for up to `timeoutMs` (negative: no limit);
// killed when the time runs out.
ProcessResult RunNamedFunctionInChild(const std::string& name, const std::vector<std::string>& arguments,
                                      int timeoutMs, const ProcessCommand& streams = {});

// Starts the program on its own: not waited for, holding none of our files
// but the standard streams, in a session of its own, and leaving nothing
// behind when it ends. False only when no process could be started; whether
// the program then runs (and what it does) is not checked.
bool StartDetached(const ProcessCommand& command);

// Ends this process at once with `exitCode`: no destructors, no exit
// handlers, no flushing of buffered output.
[[noreturn]] void EndProcessNow(int exitCode);

}  // namespace velva::os
