// The requesters of a run with windows: message boxes and questions over the
// wizard, the administrator login, the file-version window, and the progress
// bar and flushes of the wizard's last page.
#pragma once

#include "installer/config/installer_texts.h"
#include "setup_common/login/admin_login.h"
#include "setup_common/requesters.h"

namespace velva::installer {

class WizardWindow;

class WizardRequesters : public setup::Requesters {
 public:
  // `texts` must outlive this; `attempt` performs a login.
  WizardRequesters(const InstallerTexts& texts, setup::LoginAttempt attempt);

  // The wizard window once it exists (progress, flushes, parent of requesters).
  void SetWindow(WizardWindow* window) { window_ = window; }
  bool LoginSucceeded() const { return loginSucceeded_; }

  void Message(const std::string& title, const std::string& text, setup::MessageIcon icon) override;
  bool AskYesNo(const std::string& title, const std::string& text) override;
  bool AskOkCancel(const std::string& title, const std::string& text) override;
  bool AdminLogin() override;
  bool FileVersionDialog(const std::string& newFile, const std::string& currentFile) override;
  void Progress(int64_t done, int64_t total) override;
  void Flush() override;

 private:
  const InstallerTexts& texts_;
  setup::LoginAttempt attempt_;
  WizardWindow* window_ = nullptr;
  bool loginSucceeded_ = false;
};

}  // namespace velva::installer
