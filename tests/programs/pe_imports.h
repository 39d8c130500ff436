// The libraries a Windows program (PE file) names in its import tables: the
// ones the system's loader brings in before the program runs (the import
// directory) and those it loads on first call (the delay-import directory).
// Plain file reading, on any system.
#pragma once

#include <string>
#include <vector>

namespace velva::testing {

struct PeImports {
  std::vector<std::string> libraries;  // as written in the file, in file order
  std::string error;                   // not empty: the file is no PE file we can read
};

PeImports ReadPeImports(const std::string& path);

}  // namespace velva::testing
