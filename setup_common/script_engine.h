// The embedded JavaScript engine: runs one script text in this process with
// the script host objects available. Meant for the child process that
// RunScriptFile starts.
#pragma once

#include <string>

namespace velva::setup {

// Compiles and runs text (named `name` in messages). A syntax or run-time
// error ends the script and is written to standard error as
// "name:line: Error: message", the line counted in the file, that is after
// skipping `lineOffset` prepended lines. Returns 0, or 1 when the engine
// could not be started.
int RunJavaScript(const std::string& text, const std::string& name, int lineOffset);

}  // namespace velva::setup
