// The character that separates folders in this system's paths, and the one
// every folder path of this machine ends in: "\" on Windows, "/" elsewhere.
// Configuration texts always use "\"; code that builds a native path takes
// the separator from here instead of writing "/" or "\".
#pragma once

namespace velva::os {

#if defined(_WIN32)
inline constexpr char kFolderSeparator = '\\';
#else
inline constexpr char kFolderSeparator = '/';
#endif

// The separator as a text, for concatenation ("folder" + kFolderSeparatorText).
inline constexpr char kFolderSeparatorText[] = {kFolderSeparator, '\0'};

// True for either separator: "/" is accepted on Windows as well, and "\" from
// configuration texts is accepted on every system.
constexpr bool IsFolderSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace velva::os
