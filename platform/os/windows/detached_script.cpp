#include "platform/os/detached_script.h"

#include "platform/os/windows/windows_api.h"

#include <string>

#include "platform/os/windows/child_environment.h"
#include "platform/os/windows/wide_text.h"

namespace velva::os {

namespace {

// The command interpreter: %ComSpec%, else cmd.exe in the system folder.
std::wstring CommandInterpreter() {
  wchar_t buffer[MAX_PATH + 1];
  DWORD length = GetEnvironmentVariableW(L"ComSpec", buffer, MAX_PATH + 1);
  if (length > 0 && length <= MAX_PATH) return std::wstring(buffer, length);
  length = GetSystemDirectoryW(buffer, MAX_PATH + 1);
  if (length == 0 || length > MAX_PATH) return L"cmd.exe";
  return std::wstring(buffer, length) + L"\\cmd.exe";
}

std::wstring FolderOf(const std::wstring& path) {
  const size_t separator = path.find_last_of(L"\\/");
  return separator == std::wstring::npos ? L"" : path.substr(0, separator + 1);
}

}  // namespace

bool StartDetachedScript(const std::string& path, const std::vector<EnvironmentChange>& environment) {
  const std::wstring script = Wide(path);
  if (script.empty() || script.find(L'"') != std::wstring::npos) return false;
  const std::wstring program = CommandInterpreter();
  // cmd /c keeps the outer quotes of a quoted command line whose first and
  // last characters are quotes only when it is told nothing else: /s says
  // to take the text between them as it is.
  std::wstring commandLine = L"\"" + program + L"\" /d /s /c \"\"" + script + L"\"\"";
  std::wstring folder = FolderOf(script);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION process{};
  std::wstring block = ChildEnvironment(environment);
  const DWORD flags = CREATE_NO_WINDOW | CREATE_NEW_PROCESS_GROUP | CREATE_UNICODE_ENVIRONMENT;
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, flags, block.data(),
                      folder.empty() ? nullptr : folder.c_str(), &startup, &process))
    return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

}  // namespace velva::os
