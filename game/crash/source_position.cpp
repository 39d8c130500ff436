#include "game/crash/source_position.h"

namespace velva::game {

bool ParseAddr2lineAnswer(std::string_view answer, SourcePosition& position) {
  answer = answer.substr(0, answer.find('\n'));
  answer = answer.substr(0, answer.find(" (discriminator"));
  size_t colon = answer.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  std::string_view file = answer.substr(0, colon);
  std::string_view digits = answer.substr(colon + 1);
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

std::string RelativeToSourceTree(std::string_view file, std::string_view sourceTree) {
  if (!sourceTree.empty() && file.size() > sourceTree.size() + 1 &&
      file.substr(0, sourceTree.size()) == sourceTree && file[sourceTree.size()] == '/') {
    return std::string(file.substr(sourceTree.size() + 1));
  }
  return std::string(file);
}

}  // namespace velva::game
