/*
 * Reads the automation switches and runs the shell headless. RunHeadless loads and checks the
 * script, starts the program, seeds the random generator and initialises the shell on a
 * HeadlessHost; it may then take a screenshot, and RunScript runs the commands through Execute
 * until one of them ends the run. Frame commands call RunFrame directly and stop as soon as the
 * shell sets quitRequested. Command-line and script errors are found before the shell starts.
 * Run-time errors set a failed flag that becomes exit code 1.
 */
#include "headless_driver.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <ostream>
#include <sstream>

#include "game/crash/crash_guard.h"
#include "game/model/deck.h"
#include "game/shell/shell.h"
#include "game/shell/window_scale.h"
#include "platform/gfx/screen.h"

namespace velva::game {

namespace {

bool ParseSeed(const std::string& text, uint64_t& seed) {
  // At most 19 digits, so the value stays at or below 9999999999999999999, which is under the
  // uint64_t maximum, and the loop cannot overflow.
  if (text.empty() || text.size() > 19) return false;
  seed = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    seed = seed * 10 + static_cast<uint64_t>(c - '0');
  }
  return true;
}

// "access,divide": every word a fault kind.
bool ParseFaultList(const std::string& text, std::vector<FaultKind>& faults) {
  size_t begin = 0;
  // For "access,divide": the first word runs from 0 to the comma at 6, the second from 7 to the
  // end at 13, and then begin is 14 and the loop stops; a trailing comma would add one more, empty
  // word.
  while (begin <= text.size()) {
    // find returns npos after the last comma, and min clamps that to the end of the text.
    const size_t end = std::min(text.find(',', begin), text.size());
    FaultKind kind = FaultKind::None;
    if (!ParseFaultKind(std::string_view(text).substr(begin, end - begin), kind)) return false;
    faults.push_back(kind);
    begin = end + 1;
  }
  return true;
}

// Runs frames until `count` are done or the shell quits; true while it goes on.
bool Frames(int64_t count) {
  // quitRequested is checked before each frame, so no frame runs after the one in which the shell
  // asked to quit.
  for (int64_t i = 0; i < count && !quitRequested; ++i) RunFrame();
  return !quitRequested;
}

bool Click(HeadlessHost& host, const ScriptCommand& c, bool left) {
  host.MovePointer(static_cast<int32_t>(c.a), static_cast<int32_t>(c.b));
  // A click takes two frames: one with the button down at the target, one with it up.
  left ? host.SetLeft(true) : host.SetRight(true);
  if (!Frames(1)) return false;
  left ? host.SetLeft(false) : host.SetRight(false);
  return Frames(1);
}

// One command; false when the run ends here. `failed` is set for run-time errors.
bool Execute(const ScriptCommand& c, HeadlessHost& host, std::ostream& out, std::ostream& err,
             bool& failed) {
  switch (c.op) {
    case ScriptOp::Frames: return Frames(c.a);
    // Advance only moves the host's clock; no frame runs.
    case ScriptOp::Advance: host.Advance(c.a); return true;
    case ScriptOp::Move: host.MovePointer(int32_t(c.a), int32_t(c.b)); return true;
    case ScriptOp::Press: host.SetLeft(true); return true;
    case ScriptOp::Release: host.SetLeft(false); return true;
    case ScriptOp::RightPress: host.SetRight(true); return true;
    case ScriptOp::RightRelease: host.SetRight(false); return true;
    case ScriptOp::Click: return Click(host, c, true);
    case ScriptOp::RightClick: return Click(host, c, false);
    // A queued menu choice or key is handled in the single frame that follows.
    case ScriptOp::MenuChoice: host.QueueMenu(int32_t(c.a)); return Frames(1);
    case ScriptOp::Key: host.QueueKey(static_cast<HostKey>(c.a)); return Frames(1);
    // Escape is held for one frame and then released; the run ends here whatever that frame did.
    case ScriptOp::Escape: host.SetEscape(true); Frames(1); host.SetEscape(false); return false;
    // Close likewise ends the run after the frame that takes the request.
    case ScriptOp::Close: host.QueueClose(); Frames(1); return false;
    case ScriptOp::State: out << StateLine() << std::endl; return true;
    case ScriptOp::Screenshot:
      if (gfx::SaveFrontPng(c.text)) return true;
      err << "line " << c.line << ": cannot write screenshot '" << c.text << "'\n";
      failed = true;
      return false;
    case ScriptOp::Fault: {
      FaultKind kind = FaultKind::None;
      // The result is not tested here; LoadScript rejects scripts with unknown kinds before the
      // shell starts.
      ParseFaultKind(c.text, kind);
      ArmFault(kind);
      return true;
    }
  }
  // Reached only for an op outside the cases above, and the run goes on.
  return true;
}

std::string CheckFaultKinds(const std::vector<ScriptCommand>& commands) {
  for (const ScriptCommand& c : commands) {
    FaultKind kind;
    // Checked up front, so a bad fault word fails the whole script before anything runs.
    if (c.op == ScriptOp::Fault && !ParseFaultKind(c.text, kind)) {
      return "line " + std::to_string(c.line) + ": unknown fault kind '" + c.text +
             "' (access, divide, illegal or exception)";
    }
  }
  return "";
}

bool ReadFile(const std::string& path, std::string& text) {
  // Binary mode hands the bytes to the parser unchanged.
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream buffer;
  buffer << file.rdbuf();
  text = buffer.str();
  return true;
}

// The script's commands, or an error text for `err`.
bool LoadScript(const DriverOptions& options, std::vector<ScriptCommand>& commands,
                std::string& error) {
  // Having no script is not an error: a --screenshot run has no commands.
  if (options.script.empty()) return true;
  std::string text;
  if (!ReadFile(options.script, text)) {
    error = "cannot read script '" + options.script + "'";
    return false;
  }
  ScriptParse parse = ParseScript(text);
  // A parse error wins; the fault kinds are only checked in a script that parsed.
  error = parse.error.empty() ? CheckFaultKinds(parse.commands) : parse.error;
  commands = std::move(parse.commands);
  return error.empty();
}

}  // namespace

DriverOptions ParseCommandLine(int argc, const char* const* argv) {
  DriverOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--seed" || arg == "--script" || arg == "--screenshot" || arg == "--scale" ||
               arg == "--fault") {
      if (!hasValue) {
        options.error = arg + " needs a value";
        return options;
      }
      // The value is consumed, so the next pass of the loop starts after it.
      const std::string value = argv[++i];
      if (arg == "--script") options.script = value;
      if (arg == "--screenshot") options.screenshot = value;
      if (arg == "--scale") {
        const std::optional<double> scale = ParseScale(value);
        // ParseScale gives no value for text that is not a number; only values from MIN_SCALE to
        // MAX_SCALE are accepted.
        if (!scale || *scale < MIN_SCALE || *scale > MAX_SCALE) {
          options.error = "--scale needs a number from 1 to 4, not '" + value + "'";
          return options;
        }
        options.scale = *scale;
      }
      if (arg == "--fault" && !ParseFaultList(value, options.faults)) {
        options.error = "--fault needs access, divide, illegal or exception, not '" + value + "'";
        return options;
      }
      if (arg == "--seed") {
        // A bad seed records the error, but parsing goes on with the following switches.
        options.seeded = ParseSeed(value, options.seed);
        if (!options.seeded) options.error = "--seed needs a whole number, not '" + value + "'";
      }
    }
  }
  // Checked after all switches, since --script may come after --headless.
  if (options.headless && options.script.empty() && options.screenshot.empty()) {
    options.error = "--headless needs --script FILE or --screenshot FILE";
  }
  return options;
}

int RunScript(const std::vector<ScriptCommand>& commands, HeadlessHost& host, std::ostream& out,
              std::ostream& err) {
  bool failed = false;
  for (const ScriptCommand& c : commands) {
    // The first command that returns false stops the rest, whether it ended the run on purpose or
    // failed.
    if (!Execute(c, host, out, err, failed)) break;
  }
  return failed ? 1 : 0;
}

int RunHeadless(const DriverOptions& options, std::ostream& out, std::ostream& err) {
  std::vector<ScriptCommand> commands;
  std::string error;
  // A command-line error is reported before the script is read; both kinds give exit code 2.
  if (!options.error.empty() || !LoadScript(options, commands, error)) {
    err << "velvadeck: " << (options.error.empty() ? error : options.error) << "\n";
    return 2;
  }
  ProgramStart();
  const auto realNow = std::chrono::steady_clock::now().time_since_epoch();
  // Without --seed the seed comes from the steady clock, so each run differs.
  SeedRandom(options.seeded ? options.seed : static_cast<uint64_t>(realNow.count()));
  HeadlessHost host;
  // When start-up fails, the shell is not shut down.
  if (!InitShell(host)) return 1;
  int code = 0;
  if (!options.screenshot.empty()) {
    // The screenshot is saved after SCREENSHOT_FRAMES frames, before any script command runs.
    Frames(SCREENSHOT_FRAMES);
    if (!gfx::SaveFrontPng(options.screenshot)) {
      err << "velvadeck: cannot write screenshot '" << options.screenshot << "'\n";
      code = 1;
    }
  }
  // The script is skipped after a failed screenshot or a quit during those frames; the shell is
  // shut down either way.
  if (code == 0 && !quitRequested) code = RunScript(commands, host, out, err);
  ShutdownShell();
  return code;
}

}  // namespace velva::game
