/*
 * Checks a password with PAM, through a conversation callback that answers only hidden prompts.
 * CheckPassword starts a PAM transaction for the service and user, with Converse bound to a
 * Conversation that holds the password, authenticates once and ends the transaction. Converse
 * hands PAM malloc'd copies of the password and, on failure, wipes and frees them through
 * FreeReplies.
 */
#include "platform/os/password_check.h"

#include <pwd.h>
#include <security/pam_appl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <vector>

#include "platform/os/secure_memory.h"

namespace velva::os {

namespace {

struct Conversation {
  // A view only; it points into CheckPassword's argument, which outlives the transaction.
  std::string_view password;
};

void FreeReplies(pam_response* replies, int count) {
  for (int i = 0; i < count; ++i) {
    if (replies[i].resp == nullptr) continue;
    // Each reply is wiped before free.
    SecureClear(replies[i].resp, strlen(replies[i].resp));
    free(replies[i].resp);
  }
  free(replies);
}

// Answers PAM's hidden prompts with the password and nothing else: no
// account name changes, no second secret.
int Converse(int count, const pam_message** messages, pam_response** out, void* data) {
  // A count outside 1..PAM_MAX_NUM_MSG is refused before anything is allocated.
  if (count <= 0 || count > PAM_MAX_NUM_MSG) return PAM_CONV_ERR;
  auto* conv = static_cast<Conversation*>(data);
  // calloc zeroes the array, so replies skipped below keep a null resp.
  auto* replies = static_cast<pam_response*>(calloc(size_t(count), sizeof(pam_response)));
  if (replies == nullptr) return PAM_BUF_ERR;
  for (int i = 0; i < count; ++i) {
    int style = messages[i]->msg_style;
    if (style == PAM_ERROR_MSG || style == PAM_TEXT_INFO) continue;
    // Any visible prompt, such as a request for an account name, fails the whole conversation.
    if (style != PAM_PROMPT_ECHO_OFF) {
      FreeReplies(replies, count);
      return PAM_CONV_ERR;
    }
    char* copy = static_cast<char*>(malloc(conv->password.size() + 1));
    if (copy == nullptr) {
      FreeReplies(replies, count);
      return PAM_BUF_ERR;
    }
    memcpy(copy, conv->password.data(), conv->password.size());
    copy[conv->password.size()] = '\0';
    // Once returned, the replies are PAM's to free.
    replies[i].resp = copy;
  }
  *out = replies;
  return PAM_SUCCESS;
}

std::string CurrentAccountName() {
  passwd entry{};
  passwd* result = nullptr;
  // The lookup fails instead of growing when 16384 bytes are too few; "" then.
  std::vector<char> buffer(16384);
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || !result)
    return "";
  return result->pw_name ? result->pw_name : "";
}

}  // namespace

PasswordVerdict CheckPassword(const PamService& service, const std::string& user,
                              std::string_view password) {
  // A NUL would cut the password short in the C string PAM receives.
  if (user.empty() || password.find('\0') != std::string_view::npos)
    return PasswordVerdict::Refused;
  Conversation conv{password};
  pam_conv callbacks{Converse, &conv};
  pam_handle_t* handle = nullptr;
  // A null folder leaves PAM on its own configuration location.
  const char* folder = service.configFolder.empty() ? nullptr : service.configFolder.c_str();
  if (pam_start_confdir(service.name.c_str(), user.c_str(), &callbacks, folder, &handle) !=
      PAM_SUCCESS)
    return PasswordVerdict::CannotCheck;
  // PAM_DISALLOW_NULL_AUTHTOK makes an empty password fail; any failure here gives Refused, not
  // CannotCheck.
  int result = pam_authenticate(handle, PAM_SILENT | PAM_DISALLOW_NULL_AUTHTOK);
  pam_end(handle, result);
  return result == PAM_SUCCESS ? PasswordVerdict::Accepted : PasswordVerdict::Refused;
}

bool PasswordCheckIsFinal(const std::string& user) {
  // True for an effective uid of 0, or when user is the account of the real uid.
  return geteuid() == 0 || (!user.empty() && user == CurrentAccountName());
}

}  // namespace velva::os
