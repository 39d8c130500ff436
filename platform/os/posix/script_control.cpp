/*
 * Reports script control as unavailable and fails every script run with an error text.
 */
#include "platform/os/script_control.h"

namespace velva::os {

bool ScriptControlAvailable() { return false; }

ScriptControlOutcome RunVbScriptCode(const std::string&) {
  ScriptControlOutcome outcome;
  outcome.error = "this system has no script control for VBScript";
  return outcome;
}

}  // namespace velva::os
