// What the setup wizard shows and does, without a window: the five pages,
// which controls are visible and enabled, the field texts and their rules,
// the check boxes, the installation log and the end state. The FLTK window
// (wizard_window.h) draws this state and forwards the user's actions here.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "installer/config/installer_texts.h"
#include "installer/config/setup_settings.h"

namespace velva::installer {

// The controls, numbered as the wizard's layout table numbers them.
namespace control {
inline constexpr int kHeader = 1, kSubtitle = 2, kHeaderIcon = 3, kLink = 4, kBack = 5,
                     kNext = 6, kCancel = 7, kInstall = 8, kFinish = 9, kReadmePanel = 10,
                     kReadmeView = 11, kLicencePanel = 12, kLicenceView = 13, kAccept = 14,
                     kDecline = 15, kSettingsPanel = 16, kHeaderTitle = 17, kFolderLabel = 18,
                     kFolderField = 19, kFolderButton = 20, kMenuLabel = 21, kMenuField = 22,
                     kMenuButton = 23, kNoMenuBox = 24, kDesktopBox = 25, kWelcomePanel = 26,
                     kWelcomeTitle = 27, kWelcomeText = 28, kWelcomeFooter = 29, kSidePicture = 30,
                     kFinishPanel = 31, kFinishTitle = 32, kFinishHint = 33, kStatus = 34,
                     kLog = 35, kRunBox = 36, kProgress = 37;
}  // namespace control

// True when `progExe` names a program the wizard may start: extension "exe"
// (compared in lower case).
bool IsStartableProgram(const std::string& progExe);

// Control 19 after losing the focus: when AddBackslash(text) does not contain
// `programFolderName`, that text with the name appended; else `text` as typed.
std::string InstallFolderFieldRule(const std::string& text, const std::string& programFolderName);

// A folder picked in the folder dialog: the program folder name is appended
// (with a separator when needed) unless the folder already ends with it, or
// with it and a separator. "" stays "" (nothing chosen).
std::string PickedInstallFolder(const std::string& picked, const std::string& programFolderName);

// Control 22 after losing the focus: "" gives `derived`; a text that does not
// contain `derived` becomes AddBackslash(text) + derived.
std::string StartMenuFieldRule(const std::string& text, const std::string& derived);

// A folder picked in the start-menu tree: the last component of `derived` is
// appended (with a separator when needed) unless the pick ends with it.
std::string PickedStartMenuFolder(const std::string& picked, const std::string& derived);

// The last page's status when the program files could not all be written and
// the installation was undone (the language files have no text for it), in
// the language of the texts: 7 German, any other English.
const char* NotCompletedStatus(int textLanguage);

class WizardModel {
 public:
  // `hasLicence` / `hasReadme`: the viewers hold text (else their page is skipped).
  WizardModel(const SetupSettings& settings, const InstallerTexts& texts, bool hasLicence,
              bool hasReadme);

  int Page() const { return page_; }
  bool Visible(int id) const;  // shown, on a panel that is shown
  bool Offered(int id) const;  // not hidden itself, whatever its panel
  bool Enabled(int id) const;
  bool Checked(int id) const;  // option 14/15, check boxes 24, 25, 36
  // Texts that change: 17 and 2 (header), 19 and 22 (fields), 34 (status).
  std::string Text(int id) const;
  const std::vector<std::string>& Log() const { return log_; }
  int ProgressPercent() const { return progressPercent_; }

  // The user's actions.
  void Next();
  void Back();
  void ChooseAccept(bool accept);                     // option 14 (true) or 15
  void EditField(int id, const std::string& text);    // typing in 19 or 22
  void FieldLostFocus(int id);                        // the rules of 19 and 22
  void FolderPicked(const std::string& folder);       // result of button 20's dialog
  void StartMenuPicked(const std::string& folder);    // result of button 23's tree
  void SetChecked(int id, bool checked);              // 24, 25, 36
  void Cancel();
  void Finish();
  void CloseRequest();

  // The installation step's changes of the page.
  void BeginInstallation();                  // step 1
  void SetStatus(const std::string& text);   // control 34
  void AddLogLine(const std::string& line);
  void ReplaceLogLine(size_t index, const std::string& line);
  void ShowProgress(bool shown);
  void SetProgress(int64_t done, int64_t total);
  void EndInstallation(bool completed);      // steps 16 to 18

  // The end state.
  bool Quit() const { return quit_; }
  bool Cancelled() const { return cancelled_; }
  bool StartProgram() const { return startProgram_; }
  bool Reboot() const { return reboot_; }
  bool CreateStartMenu() const { return createStartMenu_; }
  bool Installing() const { return installing_; }
  bool Installed() const { return installed_; }
  const std::string& DerivedInstallFolder() const { return derivedFolder_; }
  const std::string& DerivedStartMenu() const { return derivedMenu_; }
  const std::string& ProgramFolderName() const { return settings_.programFolderName; }
  const SetupSettings& Settings() const { return settings_; }
  const InstallerTexts& Texts() const { return texts_; }

 private:
  void Show(int id) { visible_[id] = true; }
  void Hide(int id) { visible_[id] = false; }
  void SetHeader(int title, int subtitle);
  void ShowWelcome();
  void ShowLicence();
  void ShowSettings();
  void ShowInstallPage();
  void Forward();
  void Backward();

  const SetupSettings& settings_;
  const InstallerTexts& texts_;
  bool hasLicence_, hasReadme_;
  std::string derivedFolder_, derivedMenu_;
  int page_ = 1;
  std::map<int, bool> visible_, enabled_, checked_;
  std::map<int, std::string> text_;
  std::vector<std::string> log_;
  int progressPercent_ = 0;
  bool quit_ = false, cancelled_ = false, startProgram_ = false, reboot_ = false;
  bool createStartMenu_ = false, installing_ = false, installed_ = false;
};

}  // namespace velva::installer
