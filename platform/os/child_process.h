// Child processes: programs started by absolute path with an argument vector
// (never through a shell or the search path), and functions run in a forked
// child with a time-out and their output captured.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace velva::os {

struct ProgramStart {
  std::vector<std::string> arguments;  // [0] is the program's absolute path
  std::string workingFolder;           // "" keeps the current one
};

// A started program; pid 0 when nothing runs.
struct ProgramHandle {
  int pid = 0;
};

// How a waited-for child ended.
struct ChildOutcome {
  bool started = false;
  bool timedOut = false;   // killed after the time-out
  bool signalled = false;  // ended by a signal (the time-out's included)
  int exitCode = -1;       // exit status when it ended normally, else -1
};

// Starts the program without waiting. pid 0 when arguments[0] is not an
// absolute path or the start failed (missing file, no execute right, bad
// working folder).
ProgramHandle StartProgram(const ProgramStart& start);

// Waits until the program ends, at most timeoutMs (negative: no limit); a
// child still running then is killed. Reaps the child.
ChildOutcome WaitForProgram(ProgramHandle& handle, int timeoutMs = -1);

// StartProgram and WaitForProgram in one.
ChildOutcome RunProgram(const ProgramStart& start, int timeoutMs = -1);

// True while the started program has not ended (it is not reaped here).
bool ProgramStillRunning(const ProgramHandle& handle);

// Ends the program forcibly (SIGKILL) and reaps it; the handle is cleared.
void KillProgram(ProgramHandle& handle);

// Runs body in a forked child whose standard output and error go into one
// pipe; the child ends with body's result. Killed after timeoutMs. The
// captured text is cut at outputLimit bytes. The child must not touch the
// parent's windows: body should compute and write only.
struct FunctionOutcome {
  ChildOutcome outcome;
  std::string output;
};
FunctionOutcome RunInChild(const std::function<int()>& body, int timeoutMs,
                           size_t outputLimit = 1 << 20);

// Runs the program and waits (at most timeoutMs) with its standard output
// and error captured together.
FunctionOutcome RunProgramForOutput(const ProgramStart& start, int timeoutMs);

}  // namespace velva::os
