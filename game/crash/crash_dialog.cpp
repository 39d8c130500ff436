/*
 * Shows an error window with the report text and three buttons, and blocks in its own event loop
 * until a decision ends it. Every button press, a close of the dialog and a close request of the
 * game window become a DialogEvent. DecideDialogEvent turns each event into a result and possibly
 * a mail request, and the loop runs while the result is Waiting. For the dialog's run the game
 * window's close callback is swapped for the dialog's own, then restored.
 */
#include "game/crash/crash_dialog.h"

#include "game/crash/crash_report.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>

#include <cmath>
#include <vector>

#include "platform/ui/display.h"
#include "platform/ui/fltk/window_hints.h"

namespace velva::game {
namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 270;
constexpr int kIconSize = 32;

// The error sign: a red disc with a white cross, used in the window and as
// its icon.
std::vector<unsigned char> ErrorSignPixels() {
  std::vector<unsigned char> rgba(kIconSize * kIconSize * 4, 0);
  // The centre is 15.5 on a 32 px grid; pixels farther out stay fully transparent, and the rest
  // form a red (210, 30, 30) disc.
  const double centre = (kIconSize - 1) / 2.0;
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      double dx = x - centre, dy = y - centre;
      if (std::hypot(dx, dy) > centre) continue;
      // Two diagonal bands 5 px wide, cut to a 16 px square around the centre, make the white X.
      bool cross = (std::fabs(dx - dy) < 2.5 || std::fabs(dx + dy) < 2.5) &&
                   std::fabs(dx) < 8 && std::fabs(dy) < 8;
      unsigned char* p = &rgba[(y * kIconSize + x) * 4];
      p[0] = cross ? 255 : 210;
      p[1] = p[2] = cross ? 255 : 30;
      p[3] = 255;
    }
  }
  return rgba;
}

// FLTK labels treat '@' and '&' as markup; double them to show them plainly.
std::string PlainLabel(const std::string& text) {
  std::string label;
  for (char c : text) {
    if (c == '@' || c == '&') label += c;
    label += c;
  }
  return label;
}

std::string WithoutCarriageReturns(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '\r') out += c;
  return out;
}

class ErrorDialog {
 public:
  ErrorDialog(const DialogContent& content, const std::function<void(const std::string&)>& openMail)
      : content_(content), openMail_(openMail), sign_(ErrorSignPixels()),
        signImage_(sign_.data(), kIconSize, kIconSize, 4) {
    Build();
  }

  DialogResult Run(Fl_Window* mainWindow) {
    WatchMainWindow(mainWindow);
    window_.show();
    ui::KeepWindowAbove(window_);
    continue_->take_focus();
    // The check after each wait covers a dialog hidden without its callback running, which counts
    // as closing it.
    while (result_ == DialogResult::Waiting) {
      Fl::wait();
      if (result_ == DialogResult::Waiting && !window_.shown()) Apply(DialogEvent::DialogClosed);
    }
    // In every outcome the dialog is hidden and the game window's callback restored before
    // returning.
    window_.hide();
    WatchMainWindow(nullptr);
    return result_;
  }

 private:
  void Build() {
    // Widgets made between begin and end become children of window_, which deletes them with
    // itself.
    window_.begin();
    auto* sign = new Fl_Box(10, 10, kIconSize, kIconSize);
    sign->image(signImage_);
    message_ = new Fl_Box(60, 10, 280, 32);
    message_->copy_label(
        PlainLabel("An Error occured while running '" + content_.programName + "'").c_str());
    message_->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
    text_.text(WithoutCarriageReturns(TextBoxContent(content_.report)).c_str());
    auto* box = new Fl_Text_Display(10, 50, 380, 170);
    box->buffer(&text_);
    box->textsize(12);
    // In FLTK button labels '&' underlines the next letter and makes it the button's keyboard
    // shortcut.
    end_ = AddButton(10, "&End");
    mail_ = AddButton(140, "&Send email");
    continue_ = AddButton(270, "&Continue");
    window_.end();
    window_.position((Fl::w() - kWidth) / 2, (Fl::h() - kHeight) / 2);
    window_.icon(&signImage_);
    window_.set_non_modal();  // above the game window, which still gets its close request
    // Closing the dialog calls OnWindowClose instead of hiding it, so the close goes through
    // DecideDialogEvent like any other event.
    window_.callback(OnWindowClose, this);
  }

  Fl_Button* AddButton(int x, const char* label) {
    auto* button = new Fl_Button(x, 230, 120, 27, label);
    button->callback(OnButton, this);
    return button;
  }

  void WatchMainWindow(Fl_Window* mainWindow) {
    if (mainWindow != nullptr) {
      main_ = mainWindow;
      // The previous callback and its data are kept so the later call with null can put them back.
      savedCallback_ = main_->callback();
      savedData_ = main_->user_data();
      main_->callback(OnMainWindowClose, this);
    } else if (main_ != nullptr) {
      main_->callback(savedCallback_, savedData_);
      main_ = nullptr;
    }
  }

  void Apply(DialogEvent event) {
    DialogDecision decision = DecideDialogEvent(event);
    // Mail is opened only when the decision asks for it and a handler was given; a result of
    // Waiting keeps Run's loop going.
    if (decision.openMail && openMail_) openMail_(content_.mailLink);
    result_ = decision.result;
  }

  static void OnButton(Fl_Widget* button, void* data) {
    auto* self = static_cast<ErrorDialog*>(data);
    // Any other button is continue_, the only remaining one wired to OnButton.
    if (button == self->end_) self->Apply(DialogEvent::EndPressed);
    else if (button == self->mail_) self->Apply(DialogEvent::SendMailPressed);
    else self->Apply(DialogEvent::ContinuePressed);
  }
  static void OnWindowClose(Fl_Widget*, void* data) {
    static_cast<ErrorDialog*>(data)->Apply(DialogEvent::DialogClosed);
  }
  static void OnMainWindowClose(Fl_Widget*, void* data) {
    static_cast<ErrorDialog*>(data)->Apply(DialogEvent::MainWindowClosed);
  }

  const DialogContent& content_;
  const std::function<void(const std::string&)>& openMail_;
  std::vector<unsigned char> sign_;
  Fl_RGB_Image signImage_;
  Fl_Text_Buffer text_;  // outlives the box that shows it
  Fl_Double_Window window_{kWidth, kHeight, kDialogTitle};
  Fl_Box* message_ = nullptr;
  Fl_Button* end_ = nullptr;
  Fl_Button* mail_ = nullptr;
  Fl_Button* continue_ = nullptr;
  Fl_Window* main_ = nullptr;
  Fl_Callback* savedCallback_ = nullptr;
  void* savedData_ = nullptr;
  DialogResult result_ = DialogResult::Waiting;
};

}  // namespace

DialogResult RunCrashDialog(const DialogContent& content, MainWindowHandle mainWindow,
                            const std::function<void(const std::string&)>& openMail) {
  // Without a display nothing is shown, and the caller continues.
  if (!ui::DisplayAvailable()) return DialogResult::Continue;
  ErrorDialog dialog(content, openMail);
  // A handle of 0 becomes a null window, so no close callback is swapped.
  return dialog.Run(reinterpret_cast<Fl_Window*>(static_cast<uintptr_t>(mainWindow)));
}

}  // namespace velva::game
