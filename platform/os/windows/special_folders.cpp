#include "platform/os/special_folders.h"

#include "platform/os/windows/windows_api.h"
#include <knownfolders.h>
#include <shlobj.h>

#include <utility>

#include "platform/os/user_rights.h"
#include "platform/os/windows/wide_text.h"

namespace velva::os {

namespace {

std::string WithSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  return folder;
}

std::string KnownFolder(const KNOWNFOLDERID& id) {
  PWSTR path = nullptr;
  std::string folder;
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path))) folder = Utf8(path);
  CoTaskMemFree(path);
  return folder;
}

// The system's answer from a call that fills a buffer and returns the length
// (or the size it needs when the buffer is too small).
template <class Call>
std::string Filled(Call call) {
  std::wstring buffer(MAX_PATH + 1, L'\0');
  UINT length = call(buffer.data(), UINT(buffer.size()));
  if (length >= buffer.size()) {
    buffer.resize(length + 1);
    length = call(buffer.data(), UINT(buffer.size()));
  }
  if (length == 0 || length >= buffer.size()) return "";
  buffer.resize(length);
  return Utf8(buffer);
}

// The shell folder numbers the setup configuration names, and the known
// folder behind each.
const std::pair<int, const KNOWNFOLDERID*> kShellFolders[] = {
    {0, &FOLDERID_Desktop},          {2, &FOLDERID_Programs},
    {5, &FOLDERID_Documents},        {7, &FOLDERID_Startup},
    {11, &FOLDERID_StartMenu},       {13, &FOLDERID_Music},
    {14, &FOLDERID_Videos},          {16, &FOLDERID_Desktop},
    {20, &FOLDERID_Fonts},           {22, &FOLDERID_CommonStartMenu},
    {23, &FOLDERID_CommonPrograms},  {24, &FOLDERID_CommonStartup},
    {26, &FOLDERID_RoamingAppData},  {28, &FOLDERID_LocalAppData},
    {35, &FOLDERID_ProgramData},     {38, &FOLDERID_ProgramFiles},
    {39, &FOLDERID_Pictures},        {43, &FOLDERID_ProgramFilesCommon},
};

// A user's own programs folder (%LOCALAPPDATA%\Programs), also where the
// system does not name it.
std::string UserPrograms(const KNOWNFOLDERID& id, const char* below) {
  std::string folder = KnownFolder(id);
  if (folder.empty()) {
    folder = KnownFolder(FOLDERID_LocalAppData);
    if (folder.empty()) return "";
    folder = WithSeparator(folder) + below;
  }
  return WithSeparator(folder);
}

// Any other shell folder number the system knows (the numbers below 256; the
// flags above them are not the configuration's to give).
std::string SystemShellFolder(int code) {
  if (code < 0 || code > 0xFF) return "";
  wchar_t path[MAX_PATH + 1] = {};
  if (FAILED(SHGetFolderPathW(nullptr, code, nullptr, SHGFP_TYPE_CURRENT, path))) return "";
  return WithSeparator(Utf8(path));
}

}  // namespace

std::string HomeDir() { return KnownFolder(FOLDERID_Profile); }

std::string SystemFolderPath(SystemFolder which) {
  switch (which) {
    // Not elevated, a program goes into the user's own programs folder,
    // which needs no administrator; elevated, into the machine's.
    case SystemFolder::ProgramFiles:
      return EffectiveUserIsRoot() ? WithSeparator(KnownFolder(FOLDERID_ProgramFiles))
                                   : UserPrograms(FOLDERID_UserProgramFiles, "Programs");
    case SystemFolder::CommonFiles:
      return EffectiveUserIsRoot() ? WithSeparator(KnownFolder(FOLDERID_ProgramFilesCommon))
                                   : UserPrograms(FOLDERID_UserProgramFilesCommon, "Programs\\Common");
    case SystemFolder::Temp:
      return WithSeparator(Filled([](wchar_t* b, UINT n) { return UINT(GetTempPathW(n, b)); }));
    case SystemFolder::Windows:
      return WithSeparator(Filled([](wchar_t* b, UINT n) { return GetWindowsDirectoryW(b, n); }));
    case SystemFolder::System:
      return WithSeparator(Filled([](wchar_t* b, UINT n) { return GetSystemDirectoryW(b, n); }));
    case SystemFolder::Current:
      return WithSeparator(Filled([](wchar_t* b, UINT n) { return UINT(GetCurrentDirectoryW(n, b)); }));
  }
  return "";
}

std::string ShellFolderPath(int code) {
  // The programs folders follow the same rule as SystemFolder's.
  if (code == 38) return SystemFolderPath(SystemFolder::ProgramFiles);
  if (code == 43) return SystemFolderPath(SystemFolder::CommonFiles);
  for (const auto& [number, id] : kShellFolders)
    if (number == code) return WithSeparator(KnownFolder(*id));
  return SystemShellFolder(code);
}

}  // namespace velva::os
