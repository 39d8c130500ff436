#include "platform/os/link_opener.h"

#include "platform/os/windows/windows_api.h"

#include <objbase.h>
#include <shellapi.h>

#include "platform/os/windows/wide_text.h"

namespace velva::os {

bool OpenLink(const std::string& link) {
  const std::wstring wide = Wide(OpenableLink(link));
  if (wide.empty()) return false;
  // Shell handlers may be COM objects; the thread may have COM already.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const auto result =
      reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (SUCCEEDED(com)) CoUninitialize();
  return result > 32;
}

}  // namespace velva::os
