// The installation's script: a ".js" file run on the embedded JavaScript
// engine in a child process, with the installation's folders prepended as
// constants. Scripts written for the other platform's script host find the
// small part of it they use (see script_host.h).
#pragma once

#include <ostream>
#include <string>

namespace velva::setup {

struct ScriptConstants {
  std::string progDir, setupDir, startMenuDir, guid;
  bool withSetupDir = true;  // the uninstaller passes no dvSetupDir
};

// Time a script may run before its child process is killed, in milliseconds.
constexpr int kScriptTimeoutMs = 20000;

// Runs a ".js" file on the embedded engine (duktape, compiled into the
// program) in a child process killed after 20 s, with the constants prepended
// as safely escaped string literals; ".vbs" is reported on `err` as not
// available here. True when the script was run (a script error is reported
// on `err` with its message and line and still counts as run).
bool RunScriptFile(const std::string& path, const ScriptConstants& constants, std::ostream& err);

// The same with another time-out (milliseconds).
bool RunScriptFileWithin(const std::string& path, const ScriptConstants& constants, std::ostream& err,
                         int timeoutMs);

// value as a JavaScript string literal in double quotes: "\" and the quote
// escaped, control characters, U+2028 and U+2029 as \u escapes, so no value
// can end the literal early.
std::string JavaScriptLiteral(const std::string& value);

// The lines put before the script: "const dvProgDir  = " and the literal,
// then dvSetupDir (unless left out), dvStartMenuDir and dvGUID, each ended by
// ";" and CR LF.
std::string ScriptConstantLines(const ScriptConstants& constants);

}  // namespace velva::setup
