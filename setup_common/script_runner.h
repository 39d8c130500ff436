// The installation's script, run in a child process (the named child
// function "run-script", os/process.h) with the installation's folders
// prepended as constants: a ".js" file on the embedded JavaScript engine,
// whose scripts find the small part of the script host they use (see
// script_host.h); a ".vbs" file on the system's script control where there
// is one (os/script_control.h), whose scripts reach the system's own
// components through CreateObject.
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
// program) or a ".vbs" file on the system's script control in a child
// process killed after 20 s, with the constants prepended as safely escaped
// string literals; where there is no script control, ".vbs" is reported on
// `err` as not available. True when the script was run (a script error is
// reported on `err` with its message and line and still counts as run).
// Programs that run scripts call os::RunChildFunctionIfAsked first in main.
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

// value as a VBScript string literal: quotes doubled; control characters,
// which no literal can hold, left out.
std::string VbScriptLiteral(const std::string& value);

// The lines put before a ".vbs": "Const dvProgDir = " and the literal, then
// dvSetupDir (unless left out), dvStartMenuDir and dvGUID, each ended by CR LF.
std::string VbScriptConstantLines(const ScriptConstants& constants);

}  // namespace velva::setup
