// The process environment: the variables this process reads and the ones its
// child processes inherit.
#pragma once

#include <optional>
#include <string>

namespace velva::os {

// The variable's value; nullopt when it is not set.
std::optional<std::string> GetEnvironment(const std::string& name);

// Sets (replacing) a variable for this process and every child started later.
// False for an empty name or one holding "=".
bool SetEnvironment(const std::string& name, const std::string& value);

}  // namespace velva::os
