/*
 * Keeps the wizard's state apart from any window. It holds per-id maps of shown, enabled, checked
 * and text values (an absent id is shown, enabled, unchecked and empty), along with the page
 * number, the log, the progress and the quit, cancel and installing flags. Next and Back change
 * page_ and then Forward or Backward show the panels for it, skipping the licence or readme page
 * when there is none. Between BeginInstallation and EndInstallation most user actions are ignored.
 * The free functions give the rules the folder and start-menu fields follow.
 */
#include "installer/wizard/wizard_model.h"

#include <algorithm>
#include <cctype>

#include "platform/os/folder_separator.h"
#include "setup_common/folders.h"

namespace velva::installer {

namespace {

using namespace control;

// The panel each control sits on; a control shows only while its panel does.
int PanelOf(int id) {
  // The ranges rely on the ids of the settings and finish controls being consecutive. Buttons, the
  // link and the side picture sit on no panel and give 0.
  if (id == kWelcomeTitle || id == kWelcomeText || id == kWelcomeFooter) return kWelcomePanel;
  if (id == kHeaderTitle || id == kSubtitle || id == kHeaderIcon) return kHeader;
  if (id == kLicenceView || id == kAccept || id == kDecline) return kLicencePanel;
  if (id >= kFolderLabel && id <= kDesktopBox) return kSettingsPanel;
  if (id == kReadmeView) return kReadmePanel;
  if (id >= kFinishTitle && id <= kProgress) return kFinishPanel;
  return 0;
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool EndsInSeparator(const std::string& text) {
  return !text.empty() && os::IsFolderSeparator(text.back());
}

// A start-menu folder with this system's separators (the menu's folders are
// folders of this machine).
std::string NativeSeparators(std::string text) {
  // Every character IsFolderSeparator accepts becomes kFolderSeparator.
  std::replace_if(text.begin(), text.end(), os::IsFolderSeparator, os::kFolderSeparator);
  return text;
}

std::string LastComponent(const std::string& path) {
  // Trailing separators are ignored: "Start/Demo/" gives "Demo", and a path made only of
  // separators gives "".
  size_t end = path.find_last_not_of("/\\");
  if (end == std::string::npos) return "";
  size_t start = path.find_last_of("/\\", end);
  start = start == std::string::npos ? 0 : start + 1;
  return path.substr(start, end - start + 1);
}

std::string AppendComponent(const std::string& folder, const std::string& name) {
  // A folder that already ends in a separator gets no second one.
  return EndsInSeparator(folder) ? folder + name : folder + os::kFolderSeparator + name;
}

}  // namespace

const char* NotCompletedStatus(int textLanguage) {
  // Language 7 gets its own text; every other value gets the English one.
  return textLanguage == 7 ? "Installation nicht abgeschlossen" : "Installation not completed";
}

bool IsStartableProgram(const std::string& progExe) {
  // Only the text after the last dot counts, in any case: "Run.EXE" is startable, while "run" and
  // "a.exe.txt" are not.
  size_t dot = progExe.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = progExe.substr(dot + 1);
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext == "exe";
}

std::string InstallFolderFieldRule(const std::string& text, const std::string& programFolderName) {
  std::string t = setup::AddBackslash(text);
  // If the name occurs anywhere in the text, the text is kept exactly as typed. Otherwise the name
  // goes after the text with setup::AddBackslash applied.
  if (t.find(programFolderName) == std::string::npos) return t + programFolderName;
  return text;
}

std::string PickedInstallFolder(const std::string& picked, const std::string& programFolderName) {
  if (picked.empty()) return "";
  const std::string withoutSeparator = EndsInSeparator(picked) ? picked.substr(0, picked.size() - 1) : picked;
  // A pick that already ends in the program folder's name, with or without a trailing separator,
  // is kept as picked.
  if (EndsWith(withoutSeparator, programFolderName)) return picked;
  return AppendComponent(picked, programFolderName);
}

std::string StartMenuFieldRule(const std::string& text, const std::string& derived) {
  // An empty field falls back to the derived folder, and a field that contains it is kept.
  // Otherwise the derived folder is added, so "Tools" becomes AddBackslash("Tools") followed by
  // the derived folder.
  if (text.empty()) return derived;
  if (text.find(derived) != std::string::npos) return text;
  return setup::AddBackslash(text) + derived;
}

std::string PickedStartMenuFolder(const std::string& picked, const std::string& derived) {
  if (picked.empty()) return "";
  // Only the last part of the derived folder is added to a picked folder, and only when the pick
  // does not already end in it.
  std::string last = LastComponent(derived);
  if (EndsWith(picked, last)) return picked;
  return AppendComponent(picked, last);
}

WizardModel::WizardModel(const SetupSettings& settings, const InstallerTexts& texts,
                         bool hasLicence, bool hasReadme)
    : settings_(settings), texts_(texts), hasLicence_(hasLicence), hasReadme_(hasReadme) {
  // Only the welcome page's controls stay shown. Every other id shows by default, since missing
  // from visible_ means shown.
  for (int id : {kHeader, kLicencePanel, kSettingsPanel, kReadmePanel, kFinishPanel, kRunBox,
                 kProgress, kBack, kInstall, kFinish})
    Hide(id);
  if (settings.web.empty()) Hide(kLink);
  reboot_ = settings.reboot != 0;
  // A program is started only when it is one and no restart follows.
  startProgram_ = settings.startProg != 0 && IsStartableProgram(settings.progExe) && !reboot_;
  createStartMenu_ = settings.startMenu != 0;
  // Without a start menu, all of its controls are hidden.
  if (settings.startMenu == 0)
    for (int id : {kMenuLabel, kMenuField, kMenuButton, kNoMenuBox}) Hide(id);
  derivedFolder_ = settings.installFolder;
  derivedMenu_ = NativeSeparators(settings.startMenuFolder);
  text_[kFolderField] = derivedFolder_;
  text_[kMenuField] = derivedMenu_;
  checked_[kDesktopBox] = settings.desktopIcon;
  // The box is hidden when the program is not an .exe file, but its checked value is still taken
  // from the settings.
  if (!IsStartableProgram(settings.progExe)) Hide(kDesktopBox);
  text_[kStatus] = texts[2] + " " + settings.prgSize;
  // Decline starts checked, so Next stays disabled on the licence page until Accept is chosen.
  checked_[kDecline] = true;
}

bool WizardModel::Visible(int id) const {
  if (!Offered(id)) return false;
  int panel = PanelOf(id);
  // Panels give PanelOf 0, so the recursion stops after one step.
  return panel == 0 || Visible(panel);
}

bool WizardModel::Offered(int id) const {
  auto own = visible_.find(id);
  return own == visible_.end() || own->second;
}

bool WizardModel::Enabled(int id) const {
  auto it = enabled_.find(id);
  return it == enabled_.end() || it->second;
}

bool WizardModel::Checked(int id) const {
  auto it = checked_.find(id);
  return it != checked_.end() && it->second;
}

std::string WizardModel::Text(int id) const {
  auto it = text_.find(id);
  return it == text_.end() ? "" : it->second;
}

void WizardModel::SetHeader(int title, int subtitle) {
  text_[kHeaderTitle] = texts_[title];
  text_[kSubtitle] = texts_[subtitle];
}

void WizardModel::ShowWelcome() {
  Hide(kHeader);
  Show(kWelcomePanel);
  Show(kSidePicture);
  Hide(kBack);
}

void WizardModel::ShowSettings() {
  Show(kSettingsPanel);
  SetHeader(22, 23);
}

void WizardModel::ShowInstallPage() {
  Show(kFinishPanel);
  Show(kSidePicture);
  Show(kInstall);
  Hide(kNext);
}

void WizardModel::Next() {
  // Hidden or disabled Next does nothing, so a stray Return cannot skip the licence page.
  if (quit_ || installing_ || !Visible(kNext) || !Enabled(kNext)) return;
  ++page_;
  Forward();
}

void WizardModel::Back() {
  if (quit_ || installing_ || !Visible(kBack) || !Enabled(kBack)) return;
  --page_;
  Backward();
}

void WizardModel::Forward() {
  // Pages are 1 welcome, 2 licence, 3 settings, 4 readme and 5 install. With no licence page 2
  // becomes 3, with no readme page 4 becomes 5, and any other page is set to 5.
  switch (page_) {
    case 2:
      Hide(kWelcomePanel);
      Hide(kSidePicture);
      Show(kHeader);
      Show(kBack);
      if (hasLicence_) {
        Show(kLicencePanel);
        // Next stays enabled when Accept was chosen before, for example after coming back from the
        // settings page.
        enabled_[kNext] = Checked(kAccept);
        SetHeader(18, 19);
      } else {
        page_ = 3;
        ShowSettings();
      }
      break;
    case 3:
      Hide(kLicencePanel);
      ShowSettings();
      break;
    case 4:
      Hide(kSettingsPanel);
      if (hasReadme_) {
        Show(kReadmePanel);
        SetHeader(28, 29);
      } else {
        page_ = 5;
        Hide(kHeader);
        ShowInstallPage();
      }
      break;
    case 5:
      Hide(kHeader);
      Hide(kReadmePanel);
      ShowInstallPage();
      break;
    default:
      page_ = 5;
  }
}

void WizardModel::Backward() {
  // page_ has already been lowered. Case 4 leaves the install page, and any other page not listed
  // is set to 1.
  switch (page_) {
    case 1:
      Hide(kHeader);
      Hide(kLicencePanel);
      Show(kWelcomePanel);
      Show(kSidePicture);
      Hide(kBack);
      // The welcome page's Next is always enabled, which undoes the licence page's lock.
      enabled_[kNext] = true;
      break;
    case 2:
      Hide(kSettingsPanel);
      if (hasLicence_) {
        Show(kLicencePanel);
        SetHeader(18, 19);
      } else {
        page_ = 1;
        ShowWelcome();
      }
      break;
    case 3:
      Hide(kReadmePanel);
      ShowSettings();
      break;
    case 4:
      Hide(kFinishPanel);
      Hide(kSidePicture);
      Hide(kInstall);
      Show(kNext);
      Show(kCancel);
      Show(kHeader);
      if (hasReadme_) {
        Show(kReadmePanel);
      } else {
        page_ = 3;
        ShowSettings();
      }
      break;
    default:
      page_ = 1;
  }
}

void WizardModel::ChooseAccept(bool accept) {
  if (installing_) return;
  // The two radio values are kept opposite, and Next follows Accept.
  checked_[kAccept] = accept;
  checked_[kDecline] = !accept;
  enabled_[kNext] = accept;
}

void WizardModel::EditField(int id, const std::string& text) {
  if (installing_ || (id != kFolderField && id != kMenuField)) return;
  text_[id] = text;
}

void WizardModel::FieldLostFocus(int id) {
  if (installing_) return;
  if (id == kFolderField)
    text_[id] = InstallFolderFieldRule(text_[id], settings_.programFolderName);
  if (id == kMenuField) text_[id] = StartMenuFieldRule(text_[id], derivedMenu_);
}

void WizardModel::FolderPicked(const std::string& folder) {
  std::string result = PickedInstallFolder(folder, settings_.programFolderName);
  if (!result.empty() && !installing_) text_[kFolderField] = result;
}

void WizardModel::StartMenuPicked(const std::string& folder) {
  // A picked menu folder is given native separators before the rule is applied.
  std::string result = PickedStartMenuFolder(NativeSeparators(folder), derivedMenu_);
  if (!result.empty() && !installing_) text_[kMenuField] = result;
}

void WizardModel::SetChecked(int id, bool checked) {
  // During the installation only the run box can change. The no-menu box disables the menu field
  // and its button.
  if (installing_ && id != kRunBox) return;
  checked_[id] = checked;
  if (id == kNoMenuBox) {
    enabled_[kMenuField] = !checked;
    enabled_[kMenuButton] = !checked;
  }
}

void WizardModel::Cancel() {
  if (installing_ || quit_ || !Visible(kCancel)) return;
  // Cancelling clears both the program start and the restart, so neither follows.
  startProgram_ = false;
  reboot_ = false;
  cancelled_ = true;
  quit_ = true;
}

void WizardModel::Finish() {
  if (!Visible(kFinish)) return;
  // The program starts only if the run box is checked when Finish is pressed.
  startProgram_ = Checked(kRunBox);
  quit_ = true;
}

// The window's close box: before the installation it is Cancel, after it
// Finish, and while it runs it is ignored like every other action.
void WizardModel::CloseRequest() {
  if (installing_) return;
  if (Visible(kFinish)) {
    Finish();
  } else {
    Cancel();
  }
}

void WizardModel::BeginInstallation() {
  installing_ = true;
  Hide(kFinishHint);
  Show(kStatus);
  Show(kLog);
  Hide(kBack);
  Hide(kInstall);
  // The run box starts unchecked. EndInstallation sets it from startProgram_.
  checked_[kRunBox] = false;
}

void WizardModel::SetStatus(const std::string& text) { text_[kStatus] = text; }

void WizardModel::AddLogLine(const std::string& line) { log_.push_back(line); }

void WizardModel::ReplaceLogLine(size_t index, const std::string& line) {
  // An index past the end is ignored.
  if (index < log_.size()) log_[index] = line;
}

// Only the bar's own flag changes. It also needs the finish panel to be shown.
void WizardModel::ShowProgress(bool shown) { visible_[kProgress] = shown; }

void WizardModel::SetProgress(int64_t done, int64_t total) {
  // A total of 0 or less gives 0. done is clamped to 0..total, so done 3 of 8 gives 300 / 8 = 37.
  if (total <= 0) {
    progressPercent_ = 0;
    return;
  }
  done = std::clamp<int64_t>(done, 0, total);
  progressPercent_ = int(done * 100 / total);
}

void WizardModel::EndInstallation(bool completed) {
  Hide(kProgress);
  SetStatus(completed ? texts_[35] : std::string(NotCompletedStatus(settings_.textLanguage)));
  if (!completed) startProgram_ = false;
  // The run box appears only after a completed installation of a startable program.
  if (IsStartableProgram(settings_.progExe) && completed) {
    checked_[kRunBox] = startProgram_;
    Show(kRunBox);
  }
  Hide(kCancel);
  Show(kFinish);
  // installing_ is cleared last, after Finish is shown and Cancel hidden.
  installing_ = false;
  installed_ = completed;
}

}  // namespace velva::installer
