#include "game/crash/source_position.h"

#include <cstdio>

#include "platform/os/code_address.h"
#include "platform/os/process.h"

namespace velva::game {
namespace {

constexpr int kToolTimeoutMs = 5000;
constexpr size_t kMaxAnswerBytes = 4096;

// Runs "addr2line -e OBJECT 0xOFFSET" with an argument vector (no shell).
std::string RunAddr2line(const std::string& object, uintptr_t offset) {
  char offsetText[32];
  std::snprintf(offsetText, sizeof offsetText, "0x%llx", static_cast<unsigned long long>(offset));
  os::ProcessCommand command;
  command.arguments = {"addr2line", "-e", object, offsetText};
  command.searchPath = true;
  command.output = os::ChildStream::Capture;
  command.errors = os::ChildStream::Discard;
  command.maxCapturedBytes = kMaxAnswerBytes;
  return os::RunProcess(command, kToolTimeoutMs).output;
}

}  // namespace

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

bool LookUpSourcePosition(uintptr_t address, bool exactAddress, const std::string& programPath,
                          SourcePosition& position) {
  os::CodeLocation location;
  if (address == 0 || !os::LocateCodeAddress(exactAddress ? address : address - 1, location))
    return false;
  if (!location.file.empty() || programPath.empty()) return false;  // a shared library
  return ParseAddr2lineAnswer(RunAddr2line(programPath, location.offset), position);
}

}  // namespace velva::game
