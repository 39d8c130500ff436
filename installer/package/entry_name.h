// Entry names of a package: the safety check that keeps every entry inside
// its extraction folder, the native form of a name, and the keep list that
// protects existing files from being overwritten.
#pragma once

#include <string>
#include <vector>

namespace velva::installer {

// True when name is a relative path whose components ("\" or "/" separated)
// are all non-empty and not made of dots and spaces alone ("." and "..", and
// "..." or ".. ", which Windows reads as "..") and not a device name
// (os::IsDeviceName); no ":" anywhere (a drive letter, a stream name). A
// folder entry may end in one separator.
bool IsSafeEntryName(const std::string& name, bool isFolder);

// name with every "\" and "/" turned into the system's separator.
std::string NativePath(const std::string& name);

// Extensions of a keep list: the "|"-separated fields, as many as there are
// "|" characters (one when the list is non-empty and has none).
std::vector<std::string> KeepListExtensions(const std::string& keepList);

// True when the text after the last "." of name equals one of extensions
// exactly (case-sensitive); a name without "." matches nothing.
bool IsKept(const std::string& name, const std::vector<std::string>& extensions);

}  // namespace velva::installer
