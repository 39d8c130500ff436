// The setup wizard's window: every control of the wizard's layout at its
// position, a thin view over WizardModel. User actions go to the model and
// the window then shows the model's state again (Sync). What needs more than
// the model (the installation, the two folder choosers, the link) is handed
// to the functions the runner sets.
#pragma once

#include "platform/ui/display.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "installer/wizard/wizard_model.h"
#include "platform/ui/window_driver.h"

namespace velva::installer {

struct WizardTextFiles {
  std::string licence;  // "" when there is none
  std::string readme;
};

// The first existing, non-empty one of folder + base + ".rtf" and ".txt"; "".
std::string FirstTextFile(const std::string& folder, const std::string& base);

// What a text viewer (kLicenceView, kReadmeView) shows of its text.
struct ViewerSight {
  int64_t scrolledDown = 0;      // pixels of text above the viewer
  bool endShown = false;         // the text's last line is in sight
  bool scrollsSideways = false;  // a line is wider than the viewer (a horizontal bar)
};

class WizardWindow {
 public:
  // Builds the hidden window (needs a display): loads the licence and readme
  // into their viewers, the side picture (setupFolder + settings.bitmap) and
  // "header.ico" (else the built-in icon); unreadable files show nothing.
  WizardWindow(const SetupSettings& settings, const InstallerTexts& texts,
               const std::string& setupFolder);
  ~WizardWindow();
  WizardWindow(const WizardWindow&) = delete;
  WizardWindow& operator=(const WizardWindow&) = delete;

  WizardModel& Model();
  ui::WindowHandle Handle();  // the shown window's, parent of the requesters
  // For tests: the controls by the layout's numbers (the other labels from
  // 1000 on).
  ui::WindowDriver& Driver();

  // Set by the runner.
  std::function<void()> install;                                  // button 8
  std::function<std::string(const std::string&, const std::string&)> chooseFolder;  // title, start
  std::function<std::string(const std::string&)> chooseStartMenu;  // the field's text
  std::function<void(const std::string&)> openLink;

  void Show();
  // Waits for and handles events until the model quits or the window is gone.
  void RunUntilQuit();
  // Shows the model's state.
  void Sync();
  // Shows the model's state and takes every pending event without handling
  // it (a click during the installation does nothing).
  void Flush();
  // True when the model quit through the window's close request.
  bool ClosedByRequest() const;
  // True when the package's licence is too large to be shown whole (beyond
  // kMaxRichTextInput or the readers' output budget): setup must not go on,
  // as the user could not read what they accept.
  bool LicenceTooLarge() const;
  // Lays the licence and readme out in their viewers (once; Show asks for it
  // as soon as the window is drawn, a page change at the latest).
  void FillViewers();

  // For tests, what the controls show beyond the driver's state.
  ViewerSight Sight(int viewer);
  // The text viewer `viewer` holds, paragraphs and line breaks as "\n".
  std::string ViewerText(int viewer);
  std::vector<std::string> LogLines();  // the lines of log 35, first to last
  bool ShowsPicture(int id);            // control 30 or 3 shows an image
  // The window's inside as drawn now: 480 x 335 pixels of platform/gfx
  // (0xAABBGGRR), row by row; empty while it is not shown.
  std::vector<uint32_t> Snapshot();

 private:
  void Connect();
  void On(int id, std::function<void()> action);
  void FocusDefaultButton();
  struct Widgets;
  std::unique_ptr<Widgets> w_;
};

}  // namespace velva::installer
