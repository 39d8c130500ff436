#include "setup_common/login/admin_login.h"

#include "platform/os/secure_memory.h"
#include "platform/ui/message_box.h"
#include "setup_common/elevation.h"

namespace velva::setup {

LoginAttempt SystemLoginAttempt(const os::PamService& service, const os::HelperLaunch& launch) {
  return [service, launch](const std::string& user, std::string& password) {
    // Where the system asks itself (its elevation prompt) nothing is checked here.
    // PAM decides where it can (root, or the own account); elsewhere its
    // answer would only cost its failure delay, and su decides.
    if (os::HelperNeedsPassword() && os::PasswordCheckIsFinal(user) &&
        os::CheckPassword(service, user, password) == os::PasswordVerdict::Refused) {
      os::SecureClear(password);
      return LoginOutcome::Refused;
    }
    switch (BeginElevation(user, password, launch)) {
      case os::HelperStart::Accepted: return LoginOutcome::Accepted;
      case os::HelperStart::Refused: return LoginOutcome::Refused;
      case os::HelperStart::Failed: return LoginOutcome::Failed;
    }
    return LoginOutcome::Failed;
  };
}

bool RunAdminLogin(const LoginTexts& texts, const LoginAttempt& attempt,
                   std::function<void(const std::string&, const std::string&)> showError) {
  if (!os::HelperNeedsPassword()) {  // the system's own prompt instead of our window
    std::string none;
    return attempt("", none) == LoginOutcome::Accepted;
  }
  if (!ui::DisplayAvailable()) return false;
  if (!showError) {
    showError = [](const std::string& title, const std::string& text) {
      ui::ShowMessageBox(title, text, ui::BoxIcon::Error);
    };
  }
  LoginWindow window(texts, attempt, std::move(showError));
  return window.Run();
}

}  // namespace velva::setup
