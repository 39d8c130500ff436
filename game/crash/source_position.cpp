/*
 * Turns addr2line's text into a file and line, and shortens file paths to the part below the
 * source tree.
 */
#include "game/crash/source_position.h"

#include <algorithm>
#include <vector>

namespace velva::game {

bool ParseAddr2lineAnswer(std::string_view answer, SourcePosition& position) {
  answer = answer.substr(0, answer.find('\n'));
  answer = answer.substr(0, answer.find(" (discriminator"));
  // The last colon is used, so colons inside the path stay part of the file.
  size_t colon = answer.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  std::string_view file = answer.substr(0, colon);
  std::string_view digits = answer.substr(colon + 1);
  // At most nine digits keeps the line below 1,000,000,000, so the int32_t sum cannot overflow.
  if (file.find("??") == 0 || digits.empty() || digits.size() > 9) return false;
  int32_t line = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    line = line * 10 + (c - '0');
  }
  if (line == 0) return false;
  position.line = line;
  position.file = std::string(file);
  return true;
}

namespace {

// "/a/build/../game/./b.cpp" -> "/a/game/b.cpp": a compiler launcher with a
// base folder names sources relative to the build folder.
std::string WithoutDotSegments(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t at = 0;
  // Using <= lets the final part after the last slash be read. A ".." that cannot remove a real
  // folder is kept, so "../x" stays "../x".
  while (at <= path.size()) {
    const size_t end = std::min(path.find('/', at), path.size());
    const std::string_view part = path.substr(at, end - at);
    if (part == ".." && !parts.empty() && parts.back() != "..") parts.pop_back();
    else if (!part.empty() && part != ".") parts.push_back(part);
    at = end + 1;
  }
  std::string result = !path.empty() && path[0] == '/' ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) (result += i == 0 ? "" : "/") += parts[i];
  return result;
}

}  // namespace

std::string RelativeToSourceTree(std::string_view file, std::string_view sourceTree) {
  const std::string normal = WithoutDotSegments(file);
  // The tree must be followed by a slash and at least one more character. So "/a/gamex/b.cpp" is
  // not inside "/a/game", and the tree itself does not count. With no match, the path is returned
  // without normalising.
  if (!sourceTree.empty() && normal.size() > sourceTree.size() + 1 &&
      normal.compare(0, sourceTree.size(), sourceTree) == 0 && normal[sourceTree.size()] == '/') {
    return normal.substr(sourceTree.size() + 1);
  }
  return std::string(file);
}

}  // namespace velva::game
