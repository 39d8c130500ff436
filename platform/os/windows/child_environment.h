// The environment block a child process is started with: ours with changes
// applied, for every Windows backend that starts a program.
#pragma once

#include <string>
#include <vector>

#include "platform/os/process.h"

namespace velva::os {

// Our environment with `changes` applied, as the sorted UTF-16 block that
// CreateProcessW takes with CREATE_UNICODE_ENVIRONMENT (double-NUL ended).
std::wstring ChildEnvironment(const std::vector<EnvironmentChange>& changes);

}  // namespace velva::os
