// The uninstaller's window: header, the program to remove, the delete-all
// check box, OK / Cancel and then Ready, and a status bar naming the item
// being removed. It drives an UninstallerSession whose start-up has run.
#pragma once

#include <memory>
#include <string>

#include "uninstaller/quiet_run.h"
#include "uninstaller/removal_executor.h"
#include "platform/ui/window_driver.h"
#include "uninstaller/uninstaller_session.h"

namespace velva::uninstaller {

// Messages as message boxes; the login through the administrator login window.
class WindowPrompts : public UninstallerPrompts {
 public:
  explicit WindowPrompts(const UninstallerTexts* texts = nullptr) : texts_(texts) {}
  void SetTexts(const UninstallerTexts* texts) { texts_ = texts; }
  void Error(const std::string& title, const std::string& text) override;
  void Warning(const std::string& title, const std::string& text) override;
  bool AdminLogin() override;

 private:
  const UninstallerTexts* texts_;
};

// The window's controls, as its test driver numbers them.
enum UninstallControl : int {
  kUninstallDeleteAll = 1, kUninstallOk = 2, kUninstallCancel = 3, kUninstallReady = 4,
  kUninstallStatus = 5,
  // The texts: header title and message, what is removed, name and version.
  kUninstallTitle = 10, kUninstallHeaderText = 11, kUninstallRemoveInfo = 12, kUninstallName = 13,
};

// The window; its FLTK form is fltk/uninstall_window.cpp.
class UninstallWindow : private RemovalObserver {
 public:
  enum class State { Offering, Removing, Done, Ended };

  // Builds the window hidden and shows it when complete (centred on the
  // screen). Needs a display.
  explicit UninstallWindow(UninstallerSession& session);
  ~UninstallWindow() override;
  UninstallWindow(const UninstallWindow&) = delete;
  UninstallWindow& operator=(const UninstallWindow&) = delete;

  // Handles window events until the window ends; the exit code (quiet_run.h).
  int Run();
  // Handles the events of at most `seconds`; false once the window has ended.
  bool Step(double seconds);

  State CurrentState() const { return state_; }
  int ExitCode() const { return exitCode_; }

  // The controls, for tests that click them.
  ui::WindowDriver& Driver();
  std::string StatusText() const;
  bool HasIcon() const;

 private:
  void Build();
  void OnOk();
  void OnCancel();
  void OnReady();
  void OnClose();
  void End(int exitCode);
  void Announce(const std::string& text) override;
  void ProgramFilesFailed() override {}

  UninstallerSession& session_;
  struct Widgets;
  std::unique_ptr<Widgets> w_;
  std::string title_;
  State state_ = State::Offering;
  bool incomplete_ = false;  // something the data named was refused; the status line names it
  int exitCode_ = kExitCancelled;
};

}  // namespace velva::uninstaller
