// The uninstaller's window: header, the program to remove, the delete-all
// check box, OK / Cancel and then Ready, and a status bar naming the item
// being removed. It drives an UninstallerSession whose start-up has run.
#pragma once

#include <memory>
#include <string>

#include "uninstaller/quiet_run.h"
#include "uninstaller/removal_executor.h"
#include "uninstaller/uninstaller_session.h"

class Fl_Box;
class Fl_Button;
class Fl_Check_Button;
class Fl_Double_Window;
class Fl_RGB_Image;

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

  // The widgets, for tests that click them.
  Fl_Double_Window* Window() const { return window_.get(); }
  Fl_Button* OkButton() const { return ok_; }
  Fl_Button* CancelButton() const { return cancel_; }
  Fl_Button* ReadyButton() const { return ready_; }
  Fl_Check_Button* DeleteAllBox() const { return deleteAll_; }
  std::string StatusText() const;
  bool HasIcon() const { return icon_ != nullptr; }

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
  std::unique_ptr<Fl_Double_Window> window_;
  std::unique_ptr<Fl_RGB_Image> icon_;
  Fl_Button* ok_ = nullptr;
  Fl_Button* cancel_ = nullptr;
  Fl_Button* ready_ = nullptr;
  Fl_Check_Button* deleteAll_ = nullptr;
  Fl_Box* status_ = nullptr;
  std::string title_;
  State state_ = State::Offering;
  bool incomplete_ = false;  // something the data named was refused; the status line names it
  int exitCode_ = kExitCancelled;
};

}  // namespace velva::uninstaller
