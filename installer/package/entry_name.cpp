// Name checks and keep-list matching for package entries.
#include "installer/package/entry_name.h"

#include <algorithm>

#include "platform/os/device_names.h"
#include "platform/os/folder_separator.h"

namespace velva::installer {

// A folder entry loses one trailing separator here, but a file name ending in a separator keeps an
// empty last component, which the loop below rejects.
bool IsSafeEntryName(const std::string& name, bool isFolder) {
  std::string path = NativePath(name);
  if (isFolder && !path.empty() && path.back() == os::kFolderSeparator) path.pop_back();
  // A leading separator also ends up rejected: "/etc" yields an empty first component.
  if (path.empty() || path.find(':') != std::string::npos) return false;
  size_t start = 0;
  for (;;) {
    size_t end = path.find(os::kFolderSeparator, start);
    std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // An empty component, such as the one between the separators of "a//b", fails too, because
    // find_first_not_of finds nothing in it.
    if (part.find_first_not_of(". ") == std::string::npos || os::IsDeviceName(part)) return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

std::string NativePath(const std::string& name) {
  std::string out = name;
  std::replace_if(out.begin(), out.end(), os::IsFolderSeparator, os::kFolderSeparator);
  return out;
}

std::vector<std::string> KeepListExtensions(const std::string& keepList) {
  // The field count follows the "|" characters, so "dll|exe|" gives "dll" and "exe", while
  // "dll|exe" gives only "dll".
  size_t count = size_t(std::count(keepList.begin(), keepList.end(), '|'));
  if (count == 0 && !keepList.empty()) count = 1;
  std::vector<std::string> out;
  size_t start = 0;
  while (out.size() < count) {
    size_t bar = keepList.find('|', start);
    out.push_back(keepList.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    // Once no "|" is left, start moves to the end, so any further fields come out empty.
    start = bar == std::string::npos ? keepList.size() : bar + 1;
  }
  return out;
}

bool IsKept(const std::string& name, const std::vector<std::string>& extensions) {
  // The last dot decides, so "a.tar.gz" yields "gz" and "file." yields an empty extension.
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = name.substr(dot + 1);
  return std::find(extensions.begin(), extensions.end(), ext) != extensions.end();
}

}  // namespace velva::installer
