// Listing the names in a folder, the way every folder walk of the programs
// wants them: sorted by bytes, without "." and "..".
#pragma once

#include <string>
#include <vector>

namespace velva::os {

// Fills `names` with the entries of `folder` (names only, sorted). Returns
// false, with `names` empty, when the folder cannot be opened.
bool ListFolder(const std::string& folder, std::vector<std::string>& names);

}  // namespace velva::os
