// The uninstaller window's prompts: message boxes and the administrator login
// (the same on every system; each toolkit's view shows them).
#include "platform/os/program_path.h"
#include "platform/ui/message_box.h"
#include "setup_common/elevation.h"
#include "setup_common/login/admin_login.h"
#include "uninstaller/uninstall_window.h"

namespace velva::uninstaller {

void WindowPrompts::Error(const std::string& title, const std::string& text) {
  ui::ShowMessageBox(title, text, ui::BoxIcon::Error);
}

void WindowPrompts::Warning(const std::string& title, const std::string& text) {
  ui::ShowMessageBox(title, text, ui::BoxIcon::Warning);
}

// The login window shared with the installer, in the uninstaller's words. A
// successful login gives the administrator's rights (a privileged helper on
// POSIX, this process itself on Windows); removals this process may not do
// are retried with them.
bool WindowPrompts::AdminLogin() {
  if (texts_ == nullptr) return false;
  const UninstallerTexts& t = *texts_;
  setup::LoginTexts texts{t[kLoginTitle], t[kLoginUser], t[kLoginPassword], t[kLoginButton], t[kLoginErrorTitle],
                          t[kLoginError]};
  return setup::RunAdminLogin(texts, setup::SystemLoginAttempt(os::PamService{},
                                                               setup::DefaultHelperLaunch(os::ProgramPath())));
}

}  // namespace velva::uninstaller
