// Taking native paths apart: the separator is the platform's
// (os/folder_separator.h), "/" and "\" are both accepted when reading.
#pragma once

#include <string>

namespace velva::installer {

// The folder part with its final separator; "" when there is none.
std::string FolderPartOf(const std::string& path);

// What follows the last separator (the whole path when there is none).
std::string FileNamePartOf(const std::string& path);

// True for a path that names the same place from any current folder on this
// system ("/..." here, "C:\..." or "\\server\..." on Windows).
bool IsAbsoluteNativePath(const std::string& path);

}  // namespace velva::installer
