// Checking an account's password with PAM. A process that is not root can
// only check its own account this way (the system's password helper refuses
// other accounts), so the answer "refused" is final only for root or for the
// own account; elsewhere su decides (privileged_helper.h). On Windows the
// system's logon (LogonUserW, a network logon that opens no session) checks
// any account, and its answer is always final; the service is not used there.
#pragma once

#include <string>
#include <string_view>

namespace velva::os {

enum class PasswordVerdict { Accepted, Refused, CannotCheck };

struct PamService {
  std::string name = "login";  // the service whose auth stack decides
  std::string configFolder;    // "" = the system's /etc/pam.d; else a folder of service files
};

// Authenticates `user` with `password` through `service` (no account or
// session step). CannotCheck when PAM cannot be started for the service.
// PAM gets its own copy of the password, which it clears.
PasswordVerdict CheckPassword(const PamService& service, const std::string& user,
                              std::string_view password);

// True when a Refused from CheckPassword for `user` means a wrong password
// (this process is root, or `user` is the account it runs as).
bool PasswordCheckIsFinal(const std::string& user);

}  // namespace velva::os
