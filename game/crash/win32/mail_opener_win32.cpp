// Windows: the shell hands a "mailto:" link to the default mail program.
#include "game/crash/mail_opener.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include "game/crash/win32/wide_text.h"

namespace velva::game {

bool OpenMailLink(const std::string& link) {
  const std::wstring wide = WideFromUtf8(link);
  if (wide.empty()) return false;
  // Shell handlers may be COM objects; the thread may have COM already.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (SUCCEEDED(com)) CoUninitialize();
  return result > 32;
}

}  // namespace velva::game
