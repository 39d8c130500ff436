// Single changes to files and folders for writers that must be able to take
// them back: none of them follows a symbolic link in the last component of a
// path, and whole files are replaced through a flushed sibling that is renamed
// over the target, so a crash leaves the old or the new file, never half of one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velva::os {

enum class PathKind { Missing, File, Folder, Link, Other };

// What is at path, without following a final symbolic link.
PathKind KindOfPath(const std::string& path);

// True when path is a folder or a link to one.
bool IsFolderFollowingLinks(const std::string& path);

// Size in bytes of the regular file at path (links are not followed); -1 when
// it is missing or anything else.
long long RegularFileSize(const std::string& path);

// True when path is a regular file with an execute bit.
bool IsExecutableFile(const std::string& path);

// True when path lies below root (both absolute, root with or without final
// "/") and no component between root and the last component of path is a
// symbolic link or anything but a folder; the last component itself is not
// examined.
bool FoldersBelowAreReal(const std::string& root, const std::string& path);

// Creates one folder (mode 0755, parents must exist). False when it could not
// be made or something already stands there.
bool CreateOneFolder(const std::string& path);

// Removes the file or link at path (never a folder). False when nothing was removed.
bool RemoveOneFile(const std::string& path);

// Removes the folder when it is empty. False when it is missing, not empty or
// not a folder.
bool RemoveEmptyFolder(const std::string& path);

// Renames from to to (same file system), replacing a file at to. False on failure.
bool MovePath(const std::string& from, const std::string& to);

// A name beside path that does not exist yet: "." + file name + "." + tag +
// "-" + random hex digits. "" when path has no file name.
std::string UniqueSiblingName(const std::string& path, const std::string& tag);

// Copies the regular file source over target: a sibling temporary file is
// written, flushed and renamed over target (a link there is replaced, not
// followed), then the folder is flushed, keeping the
// source's execute bits. False when source is no readable regular file or the
// target cannot be written.
bool CopyFileReplacing(const std::string& source, const std::string& target);

// Reads at most limit bytes of the regular file at path (a final link is not
// followed). False when it is missing, larger than limit or unreadable.
bool ReadFileLimited(const std::string& path, size_t limit, std::string& out);

// The same inside root, and a whole new content for a file there (mode 0755
// when executable, else 0644): relative ("/" separated, no "..") is reached
// component by component without following any symbolic link below root, so a
// link planted in the folder cannot redirect the write. Folders on the way
// must exist.
bool ReplaceFileBeneath(const std::string& root, const std::string& relative, std::string_view data,
                        bool executable);
bool CopyFileBeneath(const std::string& source, const std::string& root, const std::string& relative);
bool ReadFileBeneath(const std::string& root, const std::string& relative, size_t limit,
                     std::string& out);

}  // namespace velva::os
