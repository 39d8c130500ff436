// The small window that asks for the installer's language when the user's
// language is not in the list: a drop-down list of languages and "OK". The
// window is a thin view; what the lines are and which file a line stands for
// come from language_selection. Its FLTK form is fltk/language_dialog.cpp.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/window_driver.h"

namespace velva::installer {

// The dialog's controls, as its test driver numbers them.
enum LanguageControl : int { kLanguageList = 1, kLanguageOk = 2 };

class LanguageDialog {
 public:
  // Builds the hidden window, centred on the screen, the first line selected.
  // Needs a display (see ui::DisplayAvailable).
  explicit LanguageDialog(const std::vector<std::string>& lines);
  ~LanguageDialog();
  LanguageDialog(const LanguageDialog&) = delete;
  LanguageDialog& operator=(const LanguageDialog&) = delete;

  void Show();
  // Waits for events until "OK" or the window's close (returns at once when
  // that already happened); gives the selected line (0-based) after "OK", -1
  // after closing. Run is Show and Wait.
  int Wait();
  int Run();

  // What the user can do, through the widgets' own callbacks.
  void Select(int line);
  void PressOk();
  void Close();

  bool IsShown() const;
  int Selected() const;  // -1 when nothing is selected
  std::vector<std::string> Lines() const;
  std::string Title() const;
  int Width() const;
  int Height() const;
  ui::WindowDriver& Driver();  // for tests

 private:
  struct Widgets;
  std::unique_ptr<Widgets> widgets_;
};

// Shows the dialog for the list's entries and gives the file of the chosen
// entry; "" when the window is closed, the list is empty or there is no
// display. `whenShown` (for tests) runs once the window is on the screen.
std::string ChooseLanguageFile(const std::string& list,
                               const std::function<void(LanguageDialog&)>& whenShown = {});

}  // namespace velva::installer
