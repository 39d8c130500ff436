// The automation switches of velvadeck and the headless run: the shell on a
// HeadlessHost, driven by a script, ending through ShutdownShell like a
// windowed run. See docs/automation.md.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "game/crash/crash_guard.h"
#include "game/shell/headless_host.h"
#include "game/shell/script.h"

namespace velva::game {

struct DriverOptions {
  bool headless = false;    // --headless
  bool seeded = false;      // --seed N given
  uint64_t seed = 0;
  std::string script;       // --script FILE
  std::string screenshot;   // --screenshot FILE
  double scale = 0;         // --scale F (1..4): the window's starting factor; 0 when not given
  // --fault KIND[,KIND...] (the words of the script's "fault"): deliberate
  // faults of the window's frames, for testing the error dialog; each is armed
  // once the one before it was reported.
  std::vector<FaultKind> faults;
  std::string error;        // a bad switch; empty when the line is good
};

// Reads the automation switches; every other argument is ignored.
DriverOptions ParseCommandLine(int argc, const char* const* argv);

// Frames after which --screenshot writes its picture.
constexpr int32_t SCREENSHOT_FRAMES = 2;

// Runs the commands on an initialised shell; `state` lines go to `out`,
// errors to `err`. Stops after the frame in which the shell was asked to
// quit. Returns 0, or 1 when a command failed at run time (e.g. a screenshot
// that could not be written). Does not shut the shell down.
int RunScript(const std::vector<ScriptCommand>& commands, HeadlessHost& host, std::ostream& out,
              std::ostream& err);

// The whole headless run: program start, InitShell, the script (or just the
// screenshot frames), ShutdownShell. Returns the process exit code: 0 on
// success, 1 for a failed start or command, 2 for a bad command line or script.
int RunHeadless(const DriverOptions& options, std::ostream& out, std::ostream& err);

}  // namespace velva::game
