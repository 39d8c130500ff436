// What an interrupted file replacement leaves in a folder: the temporary
// ".<name>.<8 hex digits>.part" files of file_replacement.h and the
// ".<name>.drovanix-aside-<8 hex digits>" copies an installation sets aside
// before it replaces a file (file_changes.h, UniqueSiblingName). Only names
// of exactly these forms are touched, and only inside the given folder.
#pragma once

#include <string>

namespace velva::os {

// The tag of the copies an installation sets aside.
inline constexpr const char* kAsideTag = "drovanix-aside";

// True for a temporary replacement file name of exactly that form.
bool IsReplacementPartName(const std::string& name);

// True for an aside copy's name of exactly that form; `original` is then the
// name it was made for, "" when that was cut short (160 bytes and more).
bool IsAsideName(const std::string& name, std::string& original);

enum class AsideCopies {
  PutBack,  // an aside copy whose file is missing takes its place again (an installation)
  Delete,   // every aside copy goes (a removal)
};

// Deletes the aside copies made for the file at `path` (absolute) beside it,
// left by an earlier run that was killed. The number deleted.
int ClearAsideCopiesOf(const std::string& path);

// Walks `folder` (absolute, trusted) and its sub-folders without following
// links, and clears the leftovers: ".part" files are deleted, aside copies
// as `asides` says (a copy whose file exists is always deleted). The number
// of leftovers cleared.
int ClearReplacementLeftovers(const std::string& folder, AsideCopies asides);

}  // namespace velva::os
