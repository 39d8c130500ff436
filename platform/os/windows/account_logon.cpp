/*
 * Logs an account on through LogonUserW, first splitting a "DOMAIN\name" user into domain and
 * name, and sorts each failure into a refusal of the account or password or a logon that could not
 * be tried. The password is widened into a local copy that is wiped straight after the call,
 * before the answer is chosen.
 */
#include "platform/os/windows/account_logon.h"

#include "platform/os/windows/wide_text.h"

namespace velva::os {

namespace {

// The answers that mean "this account may not log on with this password".
bool RefusalError(DWORD error) {
  switch (error) {
    case ERROR_LOGON_FAILURE:
    case ERROR_ACCOUNT_RESTRICTION:
    case ERROR_ACCOUNT_DISABLED:
    case ERROR_ACCOUNT_LOCKED_OUT:
    case ERROR_ACCOUNT_EXPIRED:
    case ERROR_PASSWORD_EXPIRED:
    case ERROR_PASSWORD_MUST_CHANGE:
    case ERROR_LOGON_TYPE_NOT_GRANTED:
    case ERROR_INVALID_LOGON_HOURS:
    case ERROR_INVALID_WORKSTATION:
    case ERROR_NO_SUCH_USER: return true;
    default: return false;
  }
}

}  // namespace

LogonAnswer LogOn(const std::string& user, std::string_view password, DWORD logonType, HANDLE& token) {
  token = nullptr;
  std::wstring name = Wide(user);
  std::wstring domain = L".";  // the local machine's accounts
  const size_t backslash = name.find(L'\\');
  if (backslash != std::wstring::npos) {
    domain = name.substr(0, backslash);
    name.erase(0, backslash + 1);
  }
  if (name.find(L'@') != std::wstring::npos) domain.clear();  // a user principal name names its domain
  std::wstring secret = Wide(std::string(password));
  const BOOL ok = LogonUserW(name.c_str(), domain.empty() ? nullptr : domain.c_str(), secret.c_str(), logonType,
                             LOGON32_PROVIDER_DEFAULT, &token);
  // Read at once, before the wipe or any other call can overwrite the thread's last error.
  const DWORD error = ok ? ERROR_SUCCESS : GetLastError();
  SecureZeroMemory(secret.data(), secret.size() * sizeof(wchar_t));
  if (ok) return LogonAnswer::Accepted;
  // Cleared again on failure, so the caller never keeps whatever LogonUserW left in it.
  token = nullptr;
  return RefusalError(error) ? LogonAnswer::Refused : LogonAnswer::Failed;
}

}  // namespace velva::os
