/*
 * Reads the user SID from this process's token and formats it as text. From that it builds a
 * protected SDDL DACL that grants full access to the user, or to Administrators when elevated, and
 * to SYSTEM.
 */
#include "platform/os/windows/own_account.h"

#include "platform/os/windows/windows_api.h"

#include <sddl.h>

#include "platform/os/windows/owned_handle.h"

namespace velva::os {

std::wstring OwnUserSidText() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return L"";
  OwnedHandle owned(token);
  DWORD size = 0;
  // This first call is expected to fail; it only reports the buffer size that TokenUser needs.
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::string buffer(size, '\0');
  if (size == 0 || !GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) return L"";
  LPWSTR text = nullptr;
  // The SID points into buffer, which must stay alive until the conversion is done. The text the
  // conversion returns is freed with LocalFree.
  if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) return L"";
  std::wstring sid = text;
  LocalFree(text);
  return sid;
}

std::wstring PrivateAccessList(bool elevated) {
  const std::wstring owner = elevated ? L"BA" : OwnUserSidText();
  if (owner.empty()) return L"";
  // P blocks entries inherited from the parent, and OICI passes both entries down to the files and
  // folders created inside.
  return L"D:P(A;OICI;FA;;;" + owner + L")(A;OICI;FA;;;SY)";
}

}  // namespace velva::os
