/*
 * Path-level file operations that never follow links: kinds and sizes come from attributes,
 * removals and moves call the system directly, and writes go through FileReplacement so a target
 * is swapped in whole by a rename. The Beneath functions walk a relative path from a root one
 * folder handle at a time, refusing "..", links and empty leaves, then hand the last folder and
 * leaf to ReplaceAt, CopyInto or ReadAllAt. CopyFileReplacing opens the target's folder by plain
 * path, without that walk.
 */
#include "platform/os/file_changes.h"

#include "platform/os/windows/windows_api.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "platform/os/file_info.h"
#include "platform/os/file_replacement.h"
#include "platform/os/folder_handle.h"
#include "platform/os/input_file.h"
#include "platform/os/random_bytes.h"
#include "platform/os/windows/handle_path.h"
#include "platform/os/windows/wide_text.h"

// Links here are every reparse point (symbolic links, junctions, mount
// points): none is followed. Paths may use "\" or "/" between components.
namespace velva::os {

namespace {

constexpr const char* kSeparators = "\\/";

DWORD AttributesOf(const std::string& path) {
  return path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(Wide(path).c_str());
}

// Splits at the last separator and keeps it on the folder: "logs\a.txt" gives "logs\" and "a.txt",
// "a.txt" gives "." and "a.txt", and "logs\" gives an empty leaf.
void SplitPath(const std::string& path, std::string& folder, std::string& leaf) {
  const size_t separator = path.find_last_of(kSeparators);
  folder = separator == std::string::npos ? "." : path.substr(0, separator + 1);
  leaf = separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string RandomHex() {
  uint32_t value = 0;
  if (!FillRandomBytes(&value, sizeof value)) value = GetCurrentProcessId() * 2654435761u ^ GetTickCount();
  char text[16];
  std::snprintf(text, sizeof text, "%08x", value);
  return text;
}

// Opens a real folder (a link there is refused).
FolderHandle OpenRealFolder(const std::wstring& path) {
  // A handle that opens but is not a real folder is closed here, so the caller gets an empty
  // handle and nothing leaks.
  HANDLE handle = OpenFolderHandle(path, false);
  if (handle == INVALID_HANDLE_VALUE) return FolderHandle();
  if (IsRealFolderHandle(handle)) return FolderHandle::FromNative(reinterpret_cast<intptr_t>(handle));
  CloseHandle(handle);
  return FolderHandle();
}

// The folder holding relative below root, reached without following links.
FolderHandle OpenFolderBeneath(const std::string& root, const std::string& relative, std::string& leaf) {
  // Each component is opened through the previous handle: "a\b\f.txt" opens a, then b, and leaves
  // "f.txt" as leaf. Empty and "." parts are skipped.
  FolderHandle current = FolderHandle::FromNative(reinterpret_cast<intptr_t>(OpenFolderHandle(Wide(root), true)));
  size_t start = 0;
  while (current.IsOpen()) {
    const size_t separator = relative.find_first_of(kSeparators, start);
    if (separator == std::string::npos) {
      leaf = relative.substr(start);
      break;
    }
    const std::string part = relative.substr(start, separator - start);
    start = separator + 1;
    if (part.empty() || part == ".") continue;
    // ".." would climb back above root, so the whole walk is refused.
    if (part == "..") return FolderHandle();
    // Assigning closes the previous folder; a missing or linked child leaves current closed, which
    // ends the loop.
    current = OpenRealFolder(ChildPath(reinterpret_cast<HANDLE>(current.native()), part));
  }
  // A trailing separator ("a\b\") or a closed handle leaves leaf empty, and "." or ".." names no
  // file, so no folder is returned.
  if (leaf.empty() || leaf == "." || leaf == "..") return FolderHandle();
  return current;
}

FolderHandle OpenFolderOf(const std::string& path, std::string& leaf) {
  std::string folder;
  SplitPath(path, folder, leaf);
  return FolderHandle::FromNative(reinterpret_cast<intptr_t>(OpenFolderHandle(Wide(folder), true)));
}

// Replaces leaf in the folder with what fill writes, through the one file
// replacement: a flushed sibling renamed over it.
bool ReplaceAt(const FolderHandle& folder, const std::string& leaf,
               const std::function<bool(FileReplacement&)>& fill) {
  if (!folder.IsOpen() || leaf.empty() || leaf == "." || leaf == "..") return false;
  FileReplacement file;
  // Each step runs only if the one before succeeded; when Begin or fill fails, file is destroyed
  // without Commit and the target stays as it was.
  return file.Begin(folder, leaf, NewFileAccess::Installed, TemporaryName::Unique) && fill(file) && file.Commit();
}

bool CopyInto(const std::string& source, const FolderHandle& folder, const std::string& leaf) {
  InputFile from(source);
  FileInfo info;
  // Only a regular file is copied; a link, folder or device is refused even if InputFile opened
  // it.
  if (!from.IsOpen() || !GetFileInfo(source, info) || info.kind != FileKind::File) return false;
  return ReplaceAt(folder, leaf, [&](FileReplacement& to) {
    char buffer[65536];
    // Copies exactly the size read beforehand, in 64 KiB chunks: a 150,000-byte file goes as
    // 65,536, 65,536 and 18,928 bytes.
    for (uint64_t offset = 0; offset < info.size;) {
      const size_t chunk = size_t(std::min<uint64_t>(sizeof buffer, info.size - offset));
      if (!from.ReadAt(offset, buffer, chunk) || !to.Write(buffer, chunk)) return false;
      offset += chunk;
    }
    return true;
  });
}

bool ReadAllAt(const FolderHandle& folder, const std::string& leaf, size_t limit, std::string& out) {
  out.clear();
  if (!folder.IsOpen()) return false;
  const std::wstring path = ChildPath(reinterpret_cast<HANDLE>(folder.native()), leaf);
  if (path.empty()) return false;
  const std::string utf8 = Utf8(path);
  return KindOfPath(utf8) == PathKind::File && ReadWholeFile(utf8, limit, out) == WholeFileRead::Read;
}

}  // namespace

// Reparse is tested first: a junction carries both the reparse and directory bits and must come
// back as Link, not Folder.
PathKind KindOfPath(const std::string& path) {
  const DWORD attributes = AttributesOf(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::Missing;
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return PathKind::Link;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::Folder;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return PathKind::Other;
  return PathKind::File;
}

bool IsFolderFollowingLinks(const std::string& path) { return IsFolder(path); }

// -1 for a missing path and for anything but a regular file, links included.
long long RegularFileSize(const std::string& path) {
  FileInfo info;
  return GetFileInfo(path, info) && info.kind == FileKind::File ? static_cast<long long>(info.size) : -1;
}

// This system marks programs by their extension, not by a bit.
bool IsExecutableFile(const std::string& path) {
  // The dot must lie in the last component: in "tools.d\run" a separator follows it, so there is
  // no extension.
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || path.find_first_of(kSeparators, dot) != std::string::npos) return false;
  std::string extension = path.substr(dot);
  for (char& c : extension) c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
  const bool program = extension == ".exe" || extension == ".com" || extension == ".bat" || extension == ".cmd";
  const DWORD attributes = AttributesOf(path);
  return program && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool FoldersBelowAreReal(const std::string& root, const std::string& path) {
  std::string base = root;
  while (base.size() > 1 && (base.back() == '\\' || base.back() == '/')) base.pop_back();
  // Example: root "C:\a\" trims to "C:\a"; path "C:\a\b\c\f.txt" passes the case-insensitive
  // prefix test, then "C:\a\b" and "C:\a\b\c" must each be a folder that is not a link. The leaf
  // itself is not checked, and a path equal to the root fails.
  if (base.empty() || path.size() <= base.size() + 1 ||
      CompareStringOrdinal(Wide(path.substr(0, base.size())).c_str(), -1, Wide(base).c_str(), -1, TRUE) !=
          CSTR_EQUAL ||
      (path[base.size()] != '\\' && path[base.size()] != '/'))
    return false;
  const size_t last = path.find_last_of(kSeparators);
  for (size_t at = path.find_first_of(kSeparators, base.size() + 1); at != std::string::npos && at <= last;
       at = path.find_first_of(kSeparators, at + 1)) {
    if (KindOfPath(path.substr(0, at)) != PathKind::Folder) return false;
  }
  return true;
}

bool CreateOneFolder(const std::string& path) {
  return !path.empty() && CreateDirectoryW(Wide(path).c_str(), nullptr) != 0;
}

// A link to a folder is itself a folder entry: it goes with RemoveDirectoryW,
// which leaves its target alone.
bool RemoveOneFile(const std::string& path) {
  const DWORD attributes = AttributesOf(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  const bool link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if (folder && !link) return false;
  const std::wstring wide = Wide(path);
  // The read-only bit is cleared first because DeleteFileW will not delete a read-only file.
  if (attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(wide.c_str(), attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
  return folder ? RemoveDirectoryW(wide.c_str()) != 0 : DeleteFileW(wide.c_str()) != 0;
}

bool RemoveEmptyFolder(const std::string& path) {
  // A link to a folder reports as Link, so only a real folder goes; RemoveDirectoryW also fails
  // unless it is empty.
  return KindOfPath(path) == PathKind::Folder && RemoveDirectoryW(Wide(path).c_str()) != 0;
}

bool MovePath(const std::string& from, const std::string& to) {
  return !from.empty() && !to.empty() &&
         MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

// "logs\a.txt" with tag "old" tries "logs\.a.txt.old-" plus eight hex digits; a bare "a.txt" gets
// no folder prefix. The leaf is cut to 160 characters and up to 100 names are tried; "" means none
// was free or the path ended in a separator.
std::string UniqueSiblingName(const std::string& path, const std::string& tag) {
  std::string folder, leaf;
  SplitPath(path, folder, leaf);
  if (leaf.empty()) return "";
  const std::string prefix = path.find_last_of(kSeparators) == std::string::npos ? "" : folder;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = prefix + "." + leaf.substr(0, 160) + "." + tag + "-" + RandomHex();
    if (KindOfPath(candidate) == PathKind::Missing) return candidate;
  }
  return "";
}

bool CopyFileReplacing(const std::string& source, const std::string& target) {
  std::string leaf;
  FolderHandle folder = OpenFolderOf(target, leaf);
  return CopyInto(source, folder, leaf);
}

bool ReadFileLimited(const std::string& path, size_t limit, std::string& out) {
  out.clear();
  return KindOfPath(path) == PathKind::File && ReadWholeFile(path, limit, out) == WholeFileRead::Read;
}

bool ReplaceFileBeneath(const std::string& root, const std::string& relative, std::string_view data, bool) {
  std::string leaf;
  FolderHandle folder = OpenFolderBeneath(root, relative, leaf);
  return ReplaceAt(folder, leaf, [&](FileReplacement& file) { return file.Write(data); });
}

bool CopyFileBeneath(const std::string& source, const std::string& root, const std::string& relative) {
  std::string leaf;
  FolderHandle folder = OpenFolderBeneath(root, relative, leaf);
  return CopyInto(source, folder, leaf);
}

bool ReadFileBeneath(const std::string& root, const std::string& relative, size_t limit, std::string& out) {
  std::string leaf;
  FolderHandle folder = OpenFolderBeneath(root, relative, leaf);
  return ReadAllAt(folder, leaf, limit, out);
}

}  // namespace velva::os
