// The version text the installer shows before an extra file replaces an
// existing one: version, description and language of a Windows program file.
#pragma once

#include <string>

namespace velva::installer {

// "version|description|language" from the file's version resource: the
// strings FileVersion and FileDescription of the string table named by the
// first translation (language and code page as four upper-case hex digits
// each, e.g. "040704E4"), and that translation's language display name.
// A missing part leaves its field empty; without a translation there is no
// table to look in, so all three fields are empty. "" when the path is not an
// existing file with a size above 0 or the file has no version resource
// (programs for other systems, scripts, damaged files).
std::string ReadFileVersionInfo(const std::string& path);

}  // namespace velva::installer
