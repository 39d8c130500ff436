// The wizard's small windows: the start-menu folder tree (window 2), the
// file-version question (window 4) and the folder chooser of button 20.
// Each runs its own event loop until it ends; the wizard window, when given,
// is disabled meanwhile. Their FLTK form is fltk/requester_windows.cpp.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "installer/config/installer_texts.h"
#include "installer/wizard/file_version_text.h"
#include "installer/wizard/start_menu_tree.h"
#include "platform/ui/display.h"
#include "platform/ui/window_driver.h"

namespace velva::installer {

// The start-menu window's controls, as its test driver numbers them.
enum StartMenuControl : int { kStartMenuTree = 1, kStartMenuApply = 2 };

class StartMenuWindow {
 public:
  // 220 x 300, centred on `parent` (or the screen); the tree filled from
  // `items` with the item for `fieldText` selected.
  StartMenuWindow(const InstallerTexts& texts, const std::vector<StartMenuItem>& items,
                  const std::string& fieldText, ui::WindowHandle parent);
  ~StartMenuWindow();
  StartMenuWindow(const StartMenuWindow&) = delete;
  StartMenuWindow& operator=(const StartMenuWindow&) = delete;

  // Shows the window and waits: the picked path (joined by the folder
  // separator), the field text when Apply found no selection (after the
  // message), "" when closed.
  std::string Run(const std::function<void(StartMenuWindow&)>& whenShown = {});

  void Select(const std::string& path);  // "" clears the selection
  std::string SelectedPath() const;
  void PressApply();
  void Close();
  // The tree's rows as shown, two spaces before a name for each level.
  std::vector<std::string> ShownRows() const;
  ui::WindowDriver& Driver();  // for tests

  // Shows the "no valid start menu folder" message; replaceable by tests.
  std::function<void(const std::string&, const std::string&)> showError;

 private:
  struct Widgets;
  std::unique_ptr<Widgets> w_;
};

// ChooseStartMenuFolder: both start-menu trees of this machine in the window.
std::string ChooseStartMenuFolder(const InstallerTexts& texts, const std::string& fieldText,
                                  ui::WindowHandle parent);

// The file-version window's controls: the lines of the current file (46..48)
// and of the offered one (54..56), the frames' captions (50, 51), the
// question (52), the lines' captions (153..155 for the current file,
// 253..255 for the offered one), and Yes and No (68, 69) as their texts.
enum FileVersionControl : int {
  kFileVersionFrameCurrent = 50, kFileVersionFrameOffered = 51, kFileVersionQuestion = 52,
  kFileVersionCaptionsCurrent = 153, kFileVersionCaptionsOffered = 253,
  kFileVersionYes = 68, kFileVersionNo = 69,
};

class FileVersionWindow {
 public:
  // 340 x 236, the lines of the current and the new file; title after a space.
  FileVersionWindow(const InstallerTexts& texts, const std::string& newFileName,
                    const FileVersionLines& current, const FileVersionLines& offered,
                    ui::WindowHandle parent);
  ~FileVersionWindow();
  FileVersionWindow(const FileVersionWindow&) = delete;
  FileVersionWindow& operator=(const FileVersionWindow&) = delete;

  // Waits for Yes (true) or No (false); close requests are ignored.
  bool Run(const std::function<void(FileVersionWindow&)>& whenShown = {});
  void PressYes();
  void PressNo();
  void Close();  // a close request: ignored
  // The texts of the window's lines, for tests: 46..48 and 54..56.
  std::string LineText(int id) const;
  ui::WindowDriver& Driver();

 private:
  struct Widgets;
  std::unique_ptr<Widgets> w_;
};

// FileVersionDialog's window for two files; true for Yes.
bool AskReplaceFile(const InstallerTexts& texts, const std::string& newFile,
                    const std::string& currentFile, ui::WindowHandle parent);

// The version lines of a file on this machine (version text and date).
FileVersionLines FileVersionLinesOf(const std::string& path, const std::string& notAvailable);

// The folder chooser: `title`, starting at `start` (or its nearest existing
// parent); the chosen folder or "". It is the toolkit's own chooser, so that
// all its words are in the wizard's language (see UseFolderChooserWords).
std::string ChooseFolder(const std::string& title, const std::string& start);

// The folder chooser's words (buttons, check boxes, questions), which no
// language file carries: German for `textLanguage` 7, else English. Where
// the chooser is the system's own, its words are the system's.
void UseFolderChooserWords(int textLanguage);

// The folder chooser's controls, as its test driver numbers them: OK and
// Cancel, and every other control that carries a word from 100 on.
enum FolderChooserControl : int { kFolderChooserOk = 1, kFolderChooserCancel = 2, kFolderChooserOthers = 100 };

// For tests: `observer` runs once each folder chooser is on the screen; an
// empty function ends it.
void WatchFolderChooser(std::function<void(ui::WindowDriver&)> observer);

}  // namespace velva::installer
