// VBScript code run on the system's own VBScript engine, hosted in this
// process; the code reaches the system's components through CreateObject.
// Windows has the engine; other systems have none. The caller runs it in a
// child process: code may run for ever, and only ending that process stops it.
#pragma once

#include <string>

namespace velva::os {

// True when this system has a VBScript engine at all.
bool ScriptControlAvailable();

struct ScriptControlOutcome {
  bool started = false;  // the engine could be created and started
  bool ran = false;      // the code ran to its end without an error
  std::string error;     // otherwise what the engine said (its first error)
  int line = 0;          // the line of the error in the code (from 1); 0 when unknown
};

// Runs the VBScript code (UTF-8) as one block: its top-level statements run at
// once. Returns when the code has ended.
ScriptControlOutcome RunVbScriptCode(const std::string& code);

}  // namespace velva::os
