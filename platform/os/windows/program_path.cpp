/*
 * Finds the running program's own file path and the folder that holds it.
 */
#include "platform/os/program_path.h"

#include "platform/os/windows/windows_api.h"

#include "platform/os/windows/wide_text.h"

namespace velva::os {

std::string ProgramPath() {
  // The path's length is unknown beforehand: grow until the answer fits.
  for (DWORD size = MAX_PATH; size <= 32768 * 2; size *= 2) {
    std::wstring buffer(size, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), size);
    if (length == 0) return "";
    // A result equal to size means the path was cut short, so the buffer doubles: 260, 520 and so
    // on up to 33280 characters, after which the loop ends and returns "".
    if (length < size) {
      buffer.resize(length);
      return Utf8(buffer);
    }
  }
  return "";
}

std::string ProgramFolder() {
  std::string path = ProgramPath();
  size_t separator = path.find_last_of("\\/");
  // The folder keeps its trailing separator, so C:\App\x.exe gives C:\App\.
  return separator == std::string::npos ? "" : path.substr(0, separator + 1);
}

}  // namespace velva::os
