/*
 * Splits native paths at the last separator that os::IsFolderSeparator accepts, and asks
 * std::filesystem whether a path is absolute.
 */
#include "installer/actions/native_paths.h"

#include <algorithm>
#include <filesystem>

#include "platform/os/folder_separator.h"

namespace velva::installer {

namespace {

size_t FileNameStart(const std::string& path) {
  auto separator = std::find_if(path.rbegin(), path.rend(), os::IsFolderSeparator);
  // The index just after the last separator, or 0 when there is none: "a/b.txt" gives 2, so the
  // folder part is "a/" and the file name "b.txt".
  return size_t(path.rend() - separator);
}

}  // namespace

std::string FolderPartOf(const std::string& path) { return path.substr(0, FileNameStart(path)); }

std::string FileNamePartOf(const std::string& path) { return path.substr(FileNameStart(path)); }

bool IsAbsoluteNativePath(const std::string& path) {
  // The bytes are read as UTF-8 text, so non-ASCII names keep their meaning.
  std::u8string text(reinterpret_cast<const char8_t*>(path.data()), path.size());
  return !path.empty() && std::filesystem::path(text).is_absolute();
}

}  // namespace velva::installer
