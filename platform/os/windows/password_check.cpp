// The password check through the system's logon: a network logon proves the
// password without opening a session on the machine.
#include "platform/os/password_check.h"

#include "platform/os/windows/windows_api.h"

#include <string>

#include "platform/os/windows/account_logon.h"

namespace velva::os {

PasswordVerdict CheckPassword(const PamService&, const std::string& user, std::string_view password) {
  HANDLE token = nullptr;
  const LogonAnswer answer = LogOn(user, password, LOGON32_LOGON_NETWORK, token);
  if (token) CloseHandle(token);
  switch (answer) {
    case LogonAnswer::Accepted: return PasswordVerdict::Accepted;
    case LogonAnswer::Refused: return PasswordVerdict::Refused;
    case LogonAnswer::Failed: return PasswordVerdict::CannotCheck;
  }
  return PasswordVerdict::CannotCheck;
}

bool PasswordCheckIsFinal(const std::string&) { return true; }

}  // namespace velva::os
