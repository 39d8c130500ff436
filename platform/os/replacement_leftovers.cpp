/*
 * Finds and clears what an interrupted file replacement leaves behind, judging each entry by its
 * name alone. IsReplacementPartName and IsAsideName recognize the two name forms.
 * ClearAsideCopiesOf lists one folder for the aside copies of a single file.
 * ClearReplacementLeftovers hands the folder to a Walk, which recurses through sub-folders and
 * removes each match, or moves an aside copy back to its missing file. Every lookup and removal
 * goes through the calls of safe_removal.h, with the folder as their base.
 */
#include "platform/os/replacement_leftovers.h"

#include <vector>

#include "platform/os/file_changes.h"
#include "platform/os/folder_listing.h"
#include "platform/os/folder_separator.h"
#include "platform/os/safe_removal.h"
#include "platform/os/utf8_path.h"

namespace velva::os {

namespace {

constexpr size_t kHexDigits = 8;
constexpr size_t kLongestAsideLeaf = 160;  // UniqueSiblingName keeps this much of the name
// Sub-folders deeper than this are not listed, so a very deep tree ends the walk there instead of
// recursing without bound.
constexpr int kMaxDepth = 64;

// Only lowercase hex counts, so a name ending in "ABCDEF01" is not recognized.
bool EndsInHex(const std::string& text) {
  if (text.size() < kHexDigits) return false;
  for (size_t i = text.size() - kHexDigits; i < text.size(); ++i) {
    const char c = text[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

struct Walk {
  std::string folder;  // trusted, final separator
  AsideCopies asides;
  int cleared = 0;

  // relative is "" or ends in a separator, so folder + relative + name is always the entry's full
  // path.
  void In(const std::string& relative, int depth) {
    std::vector<std::string> names;
    if (depth > kMaxDepth || !ListFolder(folder + relative, names)) return;
    for (const std::string& name : names) Entry(relative, name, depth);
  }

  void Entry(const std::string& relative, const std::string& name, int depth) {
    const std::string path = relative + name;
    // ItemKindInside does not follow links, so a link to a folder comes back as Link. It is then
    // neither descended into nor removed.
    const ItemKind kind = ItemKindInside(folder, path);
    if (kind == ItemKind::Folder) return In(path + kFolderSeparatorText, depth + 1);
    std::string original;
    const bool aside = IsAsideName(name, original);
    if (kind != ItemKind::File || (!aside && !IsReplacementPartName(name))) return;
    // An aside copy goes back only when its original name is known and nothing at all stands
    // there. A copy whose file exists, or whose name was cut short, is deleted instead. A failed
    // move counts nothing and leaves the copy where it is.
    if (aside && asides == AsideCopies::PutBack && !original.empty() &&
        ItemKindInside(folder, relative + original) == ItemKind::None) {
      cleared += MovePath(folder + path, folder + relative + original) ? 1 : 0;
      return;
    }
    cleared += RemoveFileInside(folder, path) == RemovalOutcome::Removed ? 1 : 0;
  }
};

}  // namespace

bool IsReplacementPartName(const std::string& name) {
  const std::string end = ".part";
  // "." + at least one byte of the name + "." + 8 hex digits + ".part"
  if (name.size() < 2 + 1 + kHexDigits + end.size() || name[0] != '.') return false;
  if (name.compare(name.size() - end.size(), end.size(), end) != 0) return false;
  const std::string stem = name.substr(0, name.size() - end.size());
  // Example: ".a.0123abcd.part" (16 bytes, the shortest match) gives the stem ".a.0123abcd", whose
  // byte 2 is the required dot before the digits.
  return EndsInHex(stem) && stem[stem.size() - kHexDigits - 1] == '.';
}

bool IsAsideName(const std::string& name, std::string& original) {
  const std::string tag = std::string(".") + kAsideTag + "-";
  original.clear();
  if (name.size() < 2 + tag.size() + kHexDigits || name[0] != '.' || !EndsInHex(name)) return false;
  const size_t tagAt = name.size() - kHexDigits - tag.size();
  if (name.compare(tagAt, tag.size(), tag) != 0) return false;
  // The length floor keeps tagAt at 2 or more, so tagAt - 1 cannot wrap. Example: "." + "x" + tag
  // + "0123abcd" has tagAt 2 and yields "x".
  if (tagAt - 1 < kLongestAsideLeaf) original = name.substr(1, tagAt - 1);
  return true;
}

int ClearAsideCopiesOf(const std::string& path) {
  // Windows takes "/" as well; elsewhere "\\" is part of a name.
  const size_t slash = kFolderSeparator == '/' ? path.rfind('/') : path.find_last_of("/\\");
  if (path.empty() || !Utf8Path(path).is_absolute() || slash == std::string::npos) return 0;
  const std::string folder = path.substr(0, slash + 1), leaf = path.substr(slash + 1);
  std::vector<std::string> names;
  // A leaf of 160 bytes or more can never equal a recovered original, so the folder is not listed
  // for it.
  if (leaf.empty() || leaf.size() >= kLongestAsideLeaf || !ListFolder(folder, names)) return 0;
  int cleared = 0;
  std::string original;
  for (const std::string& name : names)
    if (IsAsideName(name, original) && original == leaf && ItemKindInside(folder, name) == ItemKind::File)
      cleared += RemoveFileInside(folder, name) == RemovalOutcome::Removed ? 1 : 0;
  return cleared;
}

int ClearReplacementLeftovers(const std::string& folder, AsideCopies asides) {
  if (folder.empty() || !Utf8Path(folder).is_absolute()) return 0;
  Walk walk{IsFolderSeparator(folder.back()) ? folder : folder + kFolderSeparatorText, asides};
  walk.In("", 0);
  return walk.cleared;
}

}  // namespace velva::os
