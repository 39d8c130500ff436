/*
 * Builds the content of the start-menu folder chooser. Walk gathers directory names depth-first
 * from each root into one output list, with a shared set that drops repeats. SortStartMenuFolders
 * orders that list case-insensitively, with the separator sorting as '/'. StartMenuItems turns
 * each path into a name and a depth. PreselectedStartMenuItem then matches the wizard's field text
 * against the items' paths.
 */
#include "installer/wizard/start_menu_tree.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <system_error>

#include "platform/os/folder_separator.h"
#include "platform/os/utf8_path.h"

namespace velva::installer {

namespace {

namespace fs = std::filesystem;

constexpr char kSeparatorSortsAs = '/';

void Walk(const fs::path& folder, const std::string& prefix, int depth,
          std::set<std::string>& seen, std::vector<std::string>& out) {
  // Roots are walked with depth 1, so paths of up to kMaxStartMenuDepth components are listed.
  if (depth > kMaxStartMenuDepth) return;
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  std::vector<std::string> names;
  // A missing root or a failed step of the iteration sets ec, which ends this folder's listing
  // quietly.
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code kindError;
    // symlink_status does not follow links, so a link to a folder is skipped; if the kind cannot
    // be read, it is not a directory and is skipped too.
    if (it->symlink_status(kindError).type() != fs::file_type::directory) continue;
    names.push_back(os::Utf8Text(it->path().filename()));
  }
  // Byte order makes the walk, and which folders the count cap cuts off, the same on every run.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (out.size() >= kMaxStartMenuFolders) return;
    std::string path = prefix.empty() ? name : prefix + os::kFolderSeparator + name;
    // A path already found under an earlier root is not added again, but it is still walked, so
    // subfolders found only under the later root are added.
    if (seen.insert(path).second) out.push_back(path);
    Walk(folder / os::Utf8Path(name), path, depth + 1, seen, out);
  }
}

// The sort key: lower case, and the separator as the lowest printable
// character after the space, so that every system orders the menu alike.
std::string SortKey(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = c == os::kFolderSeparator ? kSeparatorSortsAs : char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::vector<std::string> Components(const std::string& text) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text) {
    if (os::IsFolderSeparator(c)) {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

}  // namespace

std::vector<std::string> CollectStartMenuFolders(const std::vector<std::string>& roots) {
  std::set<std::string> seen;
  std::vector<std::string> out;
  for (const std::string& root : roots)
    if (!root.empty()) Walk(os::Utf8Path(root), "", 1, seen, out);
  return out;
}

void SortStartMenuFolders(std::vector<std::string>& paths) {
  std::sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
    std::string la = SortKey(a), lb = SortKey(b);
    // Texts with equal keys, such as "Foo" and "foo", fall back to byte order, so the order stays
    // strict and "Foo" comes first.
    return la != lb ? la < lb : a < b;
  });
}

std::vector<StartMenuItem> StartMenuItems(const std::vector<std::string>& sortedPaths) {
  std::vector<StartMenuItem> items;
  for (const std::string& path : sortedPaths) {
    size_t slash = path.rfind(os::kFolderSeparator);
    StartMenuItem item;
    item.name = slash == std::string::npos ? path : path.substr(slash + 1);
    item.path = path;
    // For example, "Apps" gets depth 0 and "Apps\Tools" gets depth 1.
    item.depth = int(std::count(path.begin(), path.end(), os::kFolderSeparator));
    items.push_back(item);
  }
  return items;
}

int PreselectedStartMenuItem(const std::vector<StartMenuItem>& items, const std::string& fieldText) {
  std::vector<std::string> parts = Components(fieldText);
  int best = -1;
  int bestDepth = -1;
  std::string prefix;
  // Example: for field "Apps\Tools\New" with items "Apps" and "Apps\Tools", the prefixes "Apps"
  // and "Apps\Tools" match and "Apps\Tools\New" does not, so the result is the index of
  // "Apps\Tools". Prefixes are rebuilt with the system separator after Components drops empty
  // parts.
  for (size_t n = 0; n < parts.size(); ++n) {
    prefix = n == 0 ? parts[0] : prefix + os::kFolderSeparator + parts[n];
    for (size_t i = 0; i < items.size(); ++i) {
      // The strict > keeps the first item when several share a path.
      if (items[i].path == prefix && int(n) > bestDepth) {
        best = int(i);
        bestDepth = int(n);
      }
    }
  }
  return best;
}

}  // namespace velva::installer
