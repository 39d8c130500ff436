/*
 * Implements setup::Requesters for a run with the wizard window. Messages and questions go to the
 * platform message box, the login goes to setup::RunAdminLogin, and the file-version question goes
 * to AskReplaceFile. Progress goes to the wizard's model. Progress, Flush and the file-version
 * window's parent all depend on SetWindow: before it is called, progress and flushes do nothing
 * and the file-version window gets handle 0.
 */
#include "installer/wizard/wizard_requesters.h"

#include "installer/wizard/requester_windows.h"
#include "installer/wizard/wizard_window.h"
#include "platform/ui/message_box.h"

namespace velva::installer {

namespace {

ui::BoxIcon IconOf(setup::MessageIcon icon) {
  switch (icon) {
    case setup::MessageIcon::Error: return ui::BoxIcon::Error;
    case setup::MessageIcon::Warning: return ui::BoxIcon::Warning;
    case setup::MessageIcon::Question: return ui::BoxIcon::Question;
    case setup::MessageIcon::Information: return ui::BoxIcon::Information;
  }
  // Returned for any value outside the four cases, since the switch has no default.
  return ui::BoxIcon::Information;
}

}  // namespace

WizardRequesters::WizardRequesters(const InstallerTexts& texts, setup::LoginAttempt attempt)
    : texts_(texts), attempt_(std::move(attempt)) {}

void WizardRequesters::Message(const std::string& title, const std::string& text,
                               setup::MessageIcon icon) {
  ui::ShowMessageBox(title, text, IconOf(icon));
}

bool WizardRequesters::AskYesNo(const std::string& title, const std::string& text) {
  // Yes is the default; a yes/no question has no cancel, so Escape does nothing.
  return ui::AskQuestion(title, text, ui::BoxIcon::Question, {texts_[68], texts_[69]}, 0, -1) == 0;
}

bool WizardRequesters::AskOkCancel(const std::string& title, const std::string& text) {
  // Cancel is preselected and answers Escape.
  return ui::AskQuestion(title, text, ui::BoxIcon::Warning, {"OK", texts_[64]}, 1, 1) == 0;
}

bool WizardRequesters::AdminLogin() {
  setup::LoginTexts t{texts_[57], texts_[58], texts_[59], texts_[60], texts_[47], texts_[48]};
  bool ok = setup::RunAdminLogin(t, attempt_);
  // Once any login has succeeded, LoginSucceeded stays true even if a later attempt fails.
  loginSucceeded_ = loginSucceeded_ || ok;
  return ok;
}

bool WizardRequesters::FileVersionDialog(const std::string& newFile, const std::string& currentFile) {
  return AskReplaceFile(texts_, newFile, currentFile, window_ ? window_->Handle() : 0);
}

void WizardRequesters::Progress(int64_t done, int64_t total) {
  if (!window_) return;
  // The model's bar is updated first, and Flush then draws it and takes the pending events, so the
  // page keeps redrawing during the installation.
  window_->Model().SetProgress(done, total);
  window_->Flush();
}

void WizardRequesters::Flush() {
  if (window_) window_->Flush();
}

}  // namespace velva::installer
