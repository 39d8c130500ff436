#include "platform/os/process_list.h"

#include "platform/os/windows/windows_api.h"
#include <tlhelp32.h>

#include "platform/os/windows/wide_text.h"

namespace velva::os {

std::vector<std::string> RunningExecutableNames() {
  std::vector<std::string> names;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return names;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
    names.push_back(Utf8(entry.szExeFile));
  CloseHandle(snapshot);
  return names;
}

}  // namespace velva::os
