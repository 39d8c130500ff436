// Key files keep every line they do not change and find what they set;
// glob lookups, command-line splitting and value escaping take any bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/os/posix/desktop_entry.h"
#include "platform/os/posix/key_file.h"
#include "platform/os/posix/mime_association.h"
#include "setup_common/command_line.h"

using namespace velva;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  os::KeyFileText file(text);
  file.Set("Default Applications", "application/x-fuzz", "a.desktop;");
  os::KeyFileText again(file.Text());
  if (again.Get("Default Applications", "application/x-fuzz") != std::string("a.desktop;")) std::abort();
  again.Remove("Default Applications", "application/x-fuzz");
  if (again.Get("Default Applications", "application/x-fuzz")) std::abort();
  again.RemoveGroupIfEmpty("Default Applications");
  if (again.Get("Default Applications", "application/x-fuzz")) std::abort();
  if (os::JoinKeyFileList(os::SplitKeyFileList(os::JoinKeyFileList(os::SplitKeyFileList(text)))) !=
      os::JoinKeyFileList(os::SplitKeyFileList(text)))
    std::abort();
  os::FindGlobType(text, text.substr(0, size / 4));
  for (const std::string& argument : setup::SplitCommandLine(text)) {
    std::string escaped = os::EscapeDesktopValue(os::QuoteExecArgument(argument));
    if (escaped.find('\n') != std::string::npos) std::abort();  // one line, whatever the argument holds
  }
  return 0;
}
