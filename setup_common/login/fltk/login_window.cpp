/*
 * Builds and drives the FLTK login window behind LoginWindow. The constructor lays out the widgets
 * inside Widgets, owned through w_, and wires the button's callback to PressLogin and the window's
 * close callback to Close. It also registers each control with the test driver. Run shows the
 * window and spins Fl::wait until something hides it. PressLogin takes the password out of the
 * field, wipes the field, passes the copy to the attempt, then either hides the window on success
 * or reports the error.
 */
#include "setup_common/login/admin_login.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Secret_Input.H>

#include "platform/os/secure_memory.h"
#include "platform/ui/fltk/dialog_button.h"
#include "platform/ui/fltk/label_fit.h"
#include "platform/ui/fltk/window_driver.h"

namespace velva::setup {

namespace {

constexpr int kWidth = 260, kHeight = 135;
constexpr int kDialogTextSize = 12;  // pixels: the dialog font's 9 points

// Overwrites the field's own copy of the text, then empties it.
void ClearField(Fl_Input* input) {
  int size = input->size();
  // An empty field is left alone.
  if (size > 0) {
    std::string zeros(size_t(size), ' ');
    input->replace(0, size, zeros.c_str(), size);
    os::SecureClear(const_cast<char*>(input->value()), size_t(size));
    input->replace(0, input->size(), "", 0);
  }
}

Fl_Box* RightText(int x, int y, int w, int h, const std::string& text) {
  auto* b = new Fl_Box(x, y, w, h);
  // copy_label gives the box its own copy, since the temporary from LabelText is gone after this
  // line.
  b->copy_label(ui::LabelText(text).c_str());
  b->align(FL_ALIGN_RIGHT | FL_ALIGN_INSIDE);
  b->labelsize(kDialogTextSize);
  return b;
}

}  // namespace

// Member order matters: driver takes &window, so window must be built first. title is kept here
// because Fl_Window::label stores only the pointer.
struct LoginWindow::Widgets {
  LoginTexts texts;
  LoginAttempt attempt;
  std::function<void(const std::string&, const std::string&)> showError;
  std::string title;
  Fl_Double_Window window{kWidth, kHeight};
  Fl_Input* user = nullptr;
  Fl_Secret_Input* password = nullptr;
  ui::DialogButton* login = nullptr;
  ui::FltkWindowDriver driver{&window};
  bool succeeded = false;
};

LoginWindow::LoginWindow(const LoginTexts& texts, LoginAttempt attempt,
                         std::function<void(const std::string&, const std::string&)> showError)
    : w_(std::make_unique<Widgets>()) {
  Widgets& w = *w_;
  w.texts = texts;
  w.attempt = std::move(attempt);
  w.showError = std::move(showError);
  w.title = " " + texts.title;
  w.window.label(w.title.c_str());
  // Widgets created with new between begin() and end() become the window's children, and the
  // window deletes them.
  w.window.begin();
  auto* frame = new Fl_Box(10, 10, 240, 85);
  frame->box(FL_ENGRAVED_FRAME);
  Fl_Box* userLabel = RightText(20, 27, 90, 15, texts.user);
  w.user = new Fl_Input(115, 25, 120, 20);
  Fl_Box* passwordLabel = RightText(20, 62, 90, 15, texts.password);
  ui::FitLabelsTogether({userLabel, passwordLabel});
  w.password = new Fl_Secret_Input(115, 60, 120, 20);
  w.user->textsize(kDialogTextSize);
  w.password->textsize(kDialogTextSize);
  // The default button: Return in either field logs in.
  w.login = new ui::DialogButton(90, 104, 80, 22);
  w.login->copy_label(ui::LabelText(texts.button, true).c_str());
  w.login->labelfont(FL_HELVETICA_BOLD);
  w.login->labelsize(13);
  w.login->SetDefault(true);
  ui::FitLabel(*w.login);
  w.window.end();
  // `this` is the callback data, so a LoginWindow must stay at its address; its copy operations
  // are deleted.
  w.login->callback([](Fl_Widget*, void* data) { static_cast<LoginWindow*>(data)->PressLogin(); },
                    this);
  // Replaces FLTK's default close handling so that closing goes through Close.
  w.window.callback([](Fl_Widget*, void* data) { static_cast<LoginWindow*>(data)->Close(); }, this);
  w.driver.Set(kLoginUserCaption, userLabel);
  w.driver.Set(kLoginPasswordCaption, passwordLabel);
  w.driver.Set(kLoginUser, w.user);
  w.driver.Set(kLoginPassword, w.password);
  w.driver.Set(kLoginButton, w.login);
  w.window.set_modal();
  w.window.position((Fl::w() - kWidth) / 2, (Fl::h() - kHeight) / 2);
}

LoginWindow::~LoginWindow() {
  // Wipes any typed password before Widgets and its window are destroyed.
  ClearField(w_->password);
}

bool LoginWindow::Run(const std::function<void(LoginWindow&)>& whenShown) {
  w_->window.show();
  w_->user->take_focus();
  // whenShown runs after show(), so tests act on a visible window.
  if (whenShown) whenShown(*this);
  while (w_->window.shown()) Fl::wait();
  return w_->succeeded;
}

void LoginWindow::Type(const std::string& user, const std::string& password) {
  w_->user->replace(0, w_->user->size(), user.c_str(), int(user.size()));
  w_->password->replace(0, w_->password->size(), password.c_str(), int(password.size()));
}

void LoginWindow::PressLogin() {
  Widgets& w = *w_;
  std::string user = w.user->value();
  std::string password(w.password->value(), size_t(w.password->size()));
  // The field is emptied before the attempt runs, so the password does not sit in the widget while
  // the attempt is working.
  ClearField(w.password);
  LoginOutcome outcome = w.attempt ? w.attempt(user, password) : LoginOutcome::Failed;
  // Cleared again here in case the attempt did not clear its argument.
  os::SecureClear(password);
  if (outcome == LoginOutcome::Accepted) {
    w.succeeded = true;
    w.window.hide();
    return;
  }
  if (w.showError) w.showError(w.texts.errorTitle, w.texts.errorText);
  // On failure the password field is already empty; the user field is cleared too, and focus
  // returns to it for the next try.
  w.user->replace(0, w.user->size(), "", 0);
  w.user->take_focus();
}

void LoginWindow::Close() { w_->window.hide(); }

std::string LoginWindow::UserText() const { return w_->user->value(); }

size_t LoginWindow::PasswordLength() const { return size_t(w_->password->size()); }

ui::WindowDriver& LoginWindow::Driver() { return w_->driver; }

}  // namespace velva::setup
