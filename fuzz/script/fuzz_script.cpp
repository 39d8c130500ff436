// The headless driver's script parser: any text yields commands or one error
// naming a line, never both and never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/shell/script.h"

using namespace velva::game;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const ScriptParse parse = ParseScript(text);
  if (!parse.error.empty() && !parse.commands.empty()) std::abort();
  if (!parse.error.empty() && parse.error.rfind("line ", 0) != 0) std::abort();
  for (const ScriptCommand& command : parse.commands) {
    if (command.line < 1) std::abort();
  }
  return 0;
}
