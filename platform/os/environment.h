// The process environment: reading, setting and removing variables. Every
// part of the programs goes through here; changes are seen by the processes
// started afterwards. Not safe while another thread reads or changes it.
#pragma once

#include <optional>
#include <string>

namespace velva::os {

// The variable's value; nullopt when it is not set (an empty value is set).
std::optional<std::string> EnvironmentVariable(const std::string& name);

// The variable's value, "" when it is not set.
std::string EnvironmentText(const std::string& name);

// Sets the variable, replacing an old value. False for an empty name, a name
// holding "=" or a NUL byte, a value holding a NUL byte, or when memory runs out.
bool SetEnvironmentVariable(const std::string& name, const std::string& value);

// Removes the variable (nothing to do when unset). False for a name that
// SetEnvironmentVariable would refuse.
bool UnsetEnvironmentVariable(const std::string& name);

// True for a name the environment can hold: not empty, no "=" and no NUL byte.
bool IsEnvironmentName(const std::string& name);

}  // namespace velva::os
