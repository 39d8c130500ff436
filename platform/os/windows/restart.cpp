#include "platform/os/restart.h"

#include "platform/os/windows/windows_api.h"

#include "platform/os/windows/system_library.h"
#include "platform/os/windows/wide_text.h"

namespace velva::os {

namespace {

// Restarting needs the shutdown privilege, which a process holds but must
// switch on first.
bool EnableShutdownPrivilege() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return false;
  TOKEN_PRIVILEGES privileges{};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  const bool ok = LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &privileges.Privileges[0].Luid) &&
                  AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr) &&
                  GetLastError() == ERROR_SUCCESS;
  CloseHandle(token);
  return ok;
}

}  // namespace

bool RequestSystemRestart(std::string& why) {
  if (!EnableShutdownPrivilege()) {
    why = "no right to restart this machine";
    return false;
  }
  if (!ExitWindowsEx(EWX_REBOOT, SHTDN_REASON_MAJOR_APPLICATION | SHTDN_REASON_MINOR_INSTALLATION |
                                     SHTDN_REASON_FLAG_PLANNED)) {
    why = "the system refused to restart (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  return true;
}

// The shell's restart dialog is exported by number only (59).
std::optional<bool> PromptSystemRestart(const std::string& reason) {
  using RestartDialogFunction = int(WINAPI*)(HWND, PCWSTR, DWORD);
  const auto dialog = SystemProcedure<RestartDialogFunction>(L"shell32.dll", MAKEINTRESOURCEA(59));
  if (dialog == nullptr) return std::nullopt;
  // The reason ends in a space: the dialog puts its question right behind it.
  const std::wstring text = Wide(reason) + L" ";
  const bool agreed = dialog(nullptr, text.c_str(), EWX_REBOOT) == IDYES;
  return agreed;
}

}  // namespace velva::os
