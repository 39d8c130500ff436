// The system's script control: VBScript code run in this process by the
// system's own script host component, which gives the code the system's
// components (CreateObject). Windows has one; other systems have none. Run
// it in a child process: code may run for ever, and only ending the process
// stops it.
#pragma once

#include <string>

namespace velva::os {

// True when this system has a script control at all.
bool ScriptControlAvailable();

struct ScriptControlOutcome {
  bool started = false;  // the script control could be created and given the language
  bool ran = false;      // the code ran to its end without an error
  std::string error;     // otherwise what the script control said
  int line = 0;          // the line of the error in the code (from 1); 0 when unknown
};

// Runs the VBScript code (UTF-8) as one block: its top-level statements run at
// once. Returns when the code has ended.
ScriptControlOutcome RunVbScriptCode(const std::string& code);

}  // namespace velva::os
