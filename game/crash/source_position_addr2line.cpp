// Source positions on Linux: addr2line reads the program's DWARF.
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

bool LookUpSourcePosition(uintptr_t address, bool exactAddress, const std::string& programPath,
                          SourcePosition& position) {
  os::CodeLocation location;
  if (address == 0 || !os::LocateCodeAddress(exactAddress ? address : address - 1, location))
    return false;
  if (!location.file.empty() || programPath.empty()) return false;  // a shared library
  return ParseAddr2lineAnswer(RunAddr2line(programPath, location.offset), position);
}

}  // namespace velva::game
