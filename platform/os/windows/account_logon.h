// The logon of an account by name and password (LogonUserW), shared by the
// password check and the administrator's impersonation.
#pragma once

#include "platform/os/windows/windows_api.h"

#include <string>
#include <string_view>

namespace velva::os {

enum class LogonAnswer { Accepted, Refused, Failed };

// Logs `user` ("name", "MACHINE\name" or "name@domain") on with `password`
// as `logonType` (LOGON32_LOGON_*). Accepted: `token` holds the account's
// token, which the caller closes. Refused: the system turned the account or
// password down. Failed: the logon could not be tried. The wide copy of the
// password is wiped before returning.
LogonAnswer LogOn(const std::string& user, std::string_view password, DWORD logonType, HANDLE& token);

}  // namespace velva::os
