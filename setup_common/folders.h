// Folder placeholders (%ProgramFiles%, %AppData%, ...) and the small path
// helpers of the install actions. Configuration texts separate folders with
// "\"; NativePath turns them into this system's paths at the file-system
// boundary. Folders of this machine end in the system's separator
// (os::kFolderSeparator: "\" on Windows, "/" elsewhere).
#pragma once

#include <string>
#include <vector>

namespace velva::setup {

// The folder for a code: negative codes are the installer's own (-8/-7 the
// development environment's folder from the registry, -6 program files,
// -5 quick launch, -4 temp, -3 configuration ("Windows"), -2 shared libraries
// ("System"), -1 current folder, 43 common files); the others are shell folder
// numbers (0 desktop, 2 start-menu programs, 5 documents, 7 startup, 20 fonts,
// 23 all users' programs, 26 application data, ...). The path ends in a
// separator; "" when the folder cannot be determined.
std::string SpecialFolder(int code);

// The folders the placeholders stand for on this machine (each ending in
// the separator; placeholders whose folder cannot be determined are left out).
std::vector<std::string> PlaceholderFolders();

// True for "/...", for a text starting with this system's separator (on
// Windows also a network share, "\\server\...") and for drive-letter paths
// such as "C:\..." (kept as they are, so that a package written for the other
// platform is not moved under the program files folder).
bool IsAbsoluteFolderText(const std::string& text);

// Absolute texts come back unchanged. A text with fewer than two "%" gets the
// program files folder in front when `programFilesFallback` is set. Otherwise
// every placeholder (case-sensitive) is replaced by its folder; folders that
// cannot be determined make their placeholder disappear.
std::string ResolveFolderText(const std::string& text, bool programFilesFallback);

// The path with a final separator unless it already ends in "/" or "\"; ""
// gives the separator alone.
std::string AddBackslash(const std::string& path);

// "\" and "/" become the system's separator and runs of separators collapse
// to one (on Windows two at the start stay: a network share).
std::string NativePath(const std::string& text);

// The native path of a file or folder named by outside input (a package,
// setup.ini) relative to `folder`; "" when the name would leave the folder:
// an absolute name, a network share, a ":" (drive letter, stream name), a
// ".." component (also "..." and ".. ", which Windows reads as "..") or a
// device name ("CON", "nul.txt": os::IsDeviceName). An empty name gives the
// folder itself.
std::string PathInsideFolder(const std::string& folder, const std::string& relative);

// Creates the folder and every missing parent; true when it exists afterwards.
bool EnsureFolder(const std::string& path);

// Creates every folder along `path` whose prefix ends in a separator ("\" or
// "/"), as package extraction and the installation steps expect it: a last
// component without a trailing separator is not created. Failures are silent;
// callers find out when they use the folder.
void CreateFolderPath(const std::string& path);

}  // namespace velva::setup
