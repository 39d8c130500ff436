/*
 * Builds a small modal window where the user picks one line of a list, and reports the index of
 * that line, or -1 when no line was confirmed. The constructor fills an Fl_Choice and ties the OK
 * button and the window's close callback to the shared Widgets block, which records the result and
 * hides the window. Show, then Wait (or Run, which does both), turns the event loop until the
 * window is hidden. Select, PressOk, Close and the getters act through the same widgets and
 * callbacks, which Driver also reaches. ChooseLanguageFile maps the chosen index back to a file of
 * the parsed language list.
 */
#include "installer/wizard/language_dialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>

#include "installer/config/language_selection.h"
#include "platform/ui/display.h"
#include "platform/ui/fltk/dialog_button.h"
#include "platform/ui/fltk/window_driver.h"
#include "platform/ui/fltk/window_hints.h"

namespace velva::installer {

namespace {

constexpr int kWidth = 140;
constexpr int kHeight = 55;
const char* const kTitle = " Drovanix";

}  // namespace

// Holds the window by value. The choice and button are created between begin() and end(), so the
// window owns them. driver is declared after window, so it is built with a live window pointer.
// result stays -1 until OK records a line.
struct LanguageDialog::Widgets {
  Fl_Double_Window window{kWidth, kHeight, kTitle};
  Fl_Choice* choice = nullptr;
  ui::DialogButton* ok = nullptr;
  int result = -1;
  ui::FltkWindowDriver driver{&window};
};

LanguageDialog::LanguageDialog(const std::vector<std::string>& lines)
    : widgets_(std::make_unique<Widgets>()) {
  Widgets& w = *widgets_;
  w.window.begin();
  w.choice = new Fl_Choice(5, 5, 130, 22);
  w.ok = new ui::DialogButton(40, 32, 60, 18, "OK");
  w.ok->SetDefault(true);
  w.window.end();
  w.driver.Set(kLanguageList, w.choice);
  w.driver.Set(kLanguageOk, w.ok);
  // add() reads "/", "&" and "_" in labels and merges equal ones: numbered
  // items first, the real labels put in afterwards.
  for (size_t i = 0; i < lines.size(); ++i) w.choice->add(std::to_string(i).c_str());
  for (size_t i = 0; i < lines.size(); ++i)
    w.choice->replace(static_cast<int>(i), lines[i].c_str());
  // With lines, the first is preselected, so OK alone gives 0. With none, nothing is selected and
  // OK's callback returns without closing.
  if (!lines.empty()) w.choice->value(0);
  // The callbacks get the Widgets block rather than the dialog, so they need only widgets_ to be
  // alive.
  w.ok->callback([](Fl_Widget*, void* data) {
    auto* self = static_cast<Widgets*>(data);
    if (self->choice->value() < 0) return;
    self->result = self->choice->value();
    self->window.hide();
  }, &w);
  // No close box is offered; a close request that comes all the same gives no
  // language. The dialog has no cancel, so Escape does nothing.
  w.window.callback([](Fl_Widget*, void* data) {
    if (!ui::IsCloseRequest()) return;
    auto* self = static_cast<Widgets*>(data);
    self->result = -1;
    self->window.hide();
  }, &w);
  w.window.set_modal();
  // Centred on the screen without regard to any other window: on 1920x1080 the 140x55 window lands
  // at (890, 512).
  w.window.position((Fl::w() - kWidth) / 2, (Fl::h() - kHeight) / 2);
}

LanguageDialog::~LanguageDialog() = default;

// Returns without waiting, so a caller can act on the shown window before Wait. Focus goes to the
// list so the keyboard works on it at once.
void LanguageDialog::Show() {
  widgets_->window.show();
  ui::AskForNoCloseBox(widgets_->window);
  widgets_->choice->take_focus();
}

int LanguageDialog::Run() {
  Show();
  return Wait();
}

int LanguageDialog::Wait() {
  while (widgets_->window.shown()) Fl::wait();
  return widgets_->result;
}

// Sets the choice and runs the choice's callback, as a user's pick would. It does not press OK, so
// the window stays open.
void LanguageDialog::Select(int line) {
  widgets_->choice->value(line);
  widgets_->choice->do_callback();
}

void LanguageDialog::PressOk() { widgets_->ok->do_callback(); }

void LanguageDialog::Close() {
  widgets_->result = -1;
  widgets_->window.hide();
}

bool LanguageDialog::IsShown() const { return widgets_->window.shown() != 0; }

int LanguageDialog::Selected() const { return widgets_->choice->value(); }

std::vector<std::string> LanguageDialog::Lines() const {
  std::vector<std::string> lines;
  for (int i = 0; i < widgets_->choice->size() - 1; ++i)  // size() counts the end marker
    lines.emplace_back(widgets_->choice->text(i) ? widgets_->choice->text(i) : "");
  return lines;
}

std::string LanguageDialog::Title() const { return widgets_->window.label(); }

int LanguageDialog::Width() const { return widgets_->window.w(); }

int LanguageDialog::Height() const { return widgets_->window.h(); }

ui::WindowDriver& LanguageDialog::Driver() { return widgets_->driver; }

std::string ChooseLanguageFile(const std::string& list,
                               const std::function<void(LanguageDialog&)>& whenShown) {
  std::vector<LanguageEntry> entries = ParseLanguageList(list);
  // Gives "" when the list parses to no entries or no display is available.
  if (entries.empty() || !ui::DisplayAvailable()) return "";
  LanguageDialog dialog(LanguageDialogLines(list));
  dialog.Show();
  if (whenShown) whenShown(dialog);
  int line = dialog.Wait();
  // The dialog lines come from a separate call on the same list, so the index is checked against
  // entries. A closed dialog's -1 gives "".
  return (line >= 0 && line < static_cast<int>(entries.size())) ? entries[line].file : "";
}

}  // namespace velva::installer
