// How the POSIX backend makes a named mutex: a lock file in
// $XDG_RUNTIME_DIR (or a private folder below the temporary folder) held with
// flock. The name is made into a file name.
#pragma once

#include <string>

namespace velva::os {

// The lock file that stands for the name: every byte outside [A-Za-z0-9._-]
// is written as "%" and two hex digits, so distinct names never share a
// file. "" when no runtime folder can be found or made.
std::string NamedMutexPath(const std::string& name);

}  // namespace velva::os
