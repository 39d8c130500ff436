// The administrator login of the installer and the uninstaller: window 5
// (user name, password, Login) and what a login attempt does here: PAM where
// it can decide, then the privileged helper through su (elevation.h). The
// password is cleared from the field and from every copy after each attempt.
// Where the system asks for the rights itself (Windows' elevation prompt)
// the window is not shown: the login is the helper's elevated start.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/os/password_check.h"
#include "platform/os/privileged_helper.h"
#include "platform/ui/window_driver.h"

namespace velva::setup {

struct LoginTexts {
  std::string title;       // window title, shown after a space
  std::string user, password, button;
  std::string errorTitle, errorText;
};

enum class LoginOutcome { Accepted, Refused, Failed };

// One attempt with the typed account and password; must clear `password`.
using LoginAttempt = std::function<LoginOutcome(const std::string& user, std::string& password)>;

// The system's attempt: where PAM can check the account (this process is
// root, or the account is its own) PAM through `service` decides first; then
// the helper is started as that account through `launch`, whose su checks
// the password again.
LoginAttempt SystemLoginAttempt(const os::PamService& service, const os::HelperLaunch& launch);

// The login window's controls, as its test driver numbers them.
enum LoginControl : int {
  kLoginUser = 1, kLoginPassword = 2, kLoginButton = 3,
  kLoginUserCaption = 4, kLoginPasswordCaption = 5,  // the fields' captions
};

// The window itself; its FLTK form is fltk/login_window.cpp.
class LoginWindow {
 public:
  // Builds the hidden 260 x 135 window, centred on the screen.
  LoginWindow(const LoginTexts& texts, LoginAttempt attempt,
              std::function<void(const std::string&, const std::string&)> showError);
  ~LoginWindow();
  LoginWindow(const LoginWindow&) = delete;
  LoginWindow& operator=(const LoginWindow&) = delete;

  // Shows the window and waits until a login succeeded (true) or the window
  // was closed (false). `whenShown` (tests) runs once it is on the screen.
  bool Run(const std::function<void(LoginWindow&)>& whenShown = {});

  // What a user does, through the widgets' own callbacks.
  void Type(const std::string& user, const std::string& password);
  void PressLogin();
  void Close();

  std::string UserText() const;
  size_t PasswordLength() const;
  ui::WindowDriver& Driver();  // for tests

 private:
  struct Widgets;
  std::unique_ptr<Widgets> w_;
};

// Shows the login window when a display is there; true after a successful
// login. Where no password is asked for (os::HelperNeedsPassword false) it
// makes one attempt without an account instead: the system's prompt; true
// when the helper runs, false when the prompt was declined or failed. `showError` defaults to a message box with the error icon.
bool RunAdminLogin(const LoginTexts& texts, const LoginAttempt& attempt,
                   std::function<void(const std::string&, const std::string&)> showError = {});

}  // namespace velva::setup
