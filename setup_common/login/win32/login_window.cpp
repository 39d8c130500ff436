// The administrator login window as a Win32 window: captions, the user name
// field, the password field (characters hidden), Login as the default
// button, a close box. Return presses Login (or the focused button), Tab
// moves between the fields and the button, Escape and a close request close
// the window without a login.
#include "setup_common/login/admin_login.h"

#include <windows.h>

#include "platform/os/secure_memory.h"
#include "platform/os/windows/wide_text.h"
#include "platform/ui/win32/window_driver.h"
#include "platform/ui/win32/window_kit.h"

namespace velva::setup {

namespace {

constexpr int kWidth = 260, kHeight = 135;
constexpr wchar_t kClassName[] = L"VelvaLoginWindow";
constexpr const char* kDialogFont = "MS Sans Serif";  // 8 points

// The system's ids of the window's controls.
enum : int { kUserCaptionId = 59, kUserId = 60, kPasswordCaptionId = 61, kPasswordId = 62, kLoginId = 63,
             kFrameId = 64 };

// A button shows "&" only when doubled (a single one marks a key).
std::string ButtonText(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '&' ? "&&" : std::string(1, c);
  return out;
}

// Overwrites the field's own copy of the text with blanks, then empties it.
void ClearField(HWND field) {
  int length = GetWindowTextLengthW(field);
  if (length <= 0) return;
  SetWindowTextW(field, std::wstring(size_t(length), L' ').c_str());
  SetWindowTextW(field, L"");
}

// The password as typed; every wide copy is cleared.
std::string PasswordOf(HWND field) {
  int length = GetWindowTextLengthW(field);
  std::wstring wide(size_t(length > 0 ? length : 0) + 1, L'\0');
  wide.resize(size_t(GetWindowTextW(field, wide.data(), length + 1)));
  std::string password = os::Utf8(wide);
  os::SecureClear(wide.data(), wide.size() * sizeof(wchar_t));
  return password;
}

}  // namespace

struct LoginWindow::Widgets {
  LoginTexts texts;
  LoginAttempt attempt;
  std::function<void(const std::string&, const std::string&)> showError;
  HWND window = nullptr;
  HWND user = nullptr;
  HWND password = nullptr;
  HWND login = nullptr;
  HWND focus = nullptr;  // the control that had the focus when the window lost it
  ui::Win32WindowDriver driver;
  bool succeeded = false;

  void Build(LoginWindow* self);
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

void LoginWindow::Widgets::Build(LoginWindow* self) {
  window = ui::MakeWindow(kClassName, Procedure, " " + texts.title, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                          WS_EX_DLGMODALFRAME, kWidth, kHeight, nullptr, self);
  HFONT font = ui::FontOf(kDialogFont, 8);
  const DWORD caption = SS_RIGHT | SS_NOPREFIX | SS_ENDELLIPSIS;  // one line
  HWND userCaption = ui::MakeControl(window, L"STATIC", texts.user, caption, 20, 27, 90, 15, kUserCaptionId, font);
  user = ui::MakeControl(window, L"EDIT", "", WS_TABSTOP | ES_AUTOHSCROLL, 115, 25, 120, 20, kUserId, font,
                         WS_EX_CLIENTEDGE);
  HWND passwordCaption =
      ui::MakeControl(window, L"STATIC", texts.password, caption, 20, 62, 90, 15, kPasswordCaptionId, font);
  password = ui::MakeControl(window, L"EDIT", "", WS_TABSTOP | ES_AUTOHSCROLL | ES_PASSWORD, 115, 60, 120, 20,
                             kPasswordId, font, WS_EX_CLIENTEDGE);
  login = ui::MakeControl(window, L"BUTTON", ButtonText(texts.button), WS_TABSTOP | BS_DEFPUSHBUTTON, 90, 104, 80,
                          22, kLoginId, ui::FontOf("System", 10, true));
  // Last, so it lies below the fields: clicks inside it reach them.
  ui::MakeControl(window, L"BUTTON", "", BS_GROUPBOX | WS_CLIPSIBLINGS, 10, 10, 240, 85, kFrameId, font);
  driver.SetWindow(window);
  driver.Set(kLoginUserCaption, userCaption);
  driver.Set(kLoginPasswordCaption, passwordCaption);
  driver.Set(kLoginUser, user);
  driver.Set(kLoginPassword, password);
  driver.Set(kLoginButton, login);
}

LRESULT CALLBACK LoginWindow::Widgets::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = static_cast<LoginWindow*>(ui::SelfOf(window, message, lParam));
  if (!self || !self->w_) return DefWindowProcW(window, message, wParam, lParam);
  Widgets& w = *self->w_;
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wParam) != BN_CLICKED) break;
      if (LOWORD(wParam) == kLoginId || LOWORD(wParam) == IDOK) self->PressLogin();
      else if (LOWORD(wParam) == IDCANCEL) self->Close();  // Escape
      return 0;
    case DM_GETDEFID:
      return MAKELRESULT(kLoginId, DC_HASDEFID);
    case WM_CLOSE:
      self->Close();
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        if (HWND f = GetFocus(); f && IsChild(window, f)) w.focus = f;
      } else if (w.focus && IsWindow(w.focus)) {
        SetFocus(w.focus);
        return 0;
      }
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

LoginWindow::LoginWindow(const LoginTexts& texts, LoginAttempt attempt,
                         std::function<void(const std::string&, const std::string&)> showError)
    : w_(std::make_unique<Widgets>()) {
  w_->texts = texts;
  w_->attempt = std::move(attempt);
  w_->showError = std::move(showError);
  w_->Build(this);
}

LoginWindow::~LoginWindow() {
  if (!w_->window) return;
  ClearField(w_->password);
  HWND window = w_->window;
  w_->window = nullptr;
  DestroyWindow(window);
}

bool LoginWindow::Run(const std::function<void(LoginWindow&)>& whenShown) {
  Widgets& w = *w_;
  if (!w.window) return false;
  ShowWindow(w.window, SW_SHOW);
  SetForegroundWindow(w.window);
  SetFocus(w.user);
  if (whenShown) whenShown(*this);
  while (IsWindowVisible(w.window)) ui::PumpMessages(0.05);
  return w.succeeded;
}

void LoginWindow::Type(const std::string& user, const std::string& password) {
  ui::SetText(w_->user, user);
  std::wstring wide = os::Wide(password);
  SetWindowTextW(w_->password, wide.c_str());
  os::SecureClear(wide.data(), wide.size() * sizeof(wchar_t));
}

void LoginWindow::PressLogin() {
  Widgets& w = *w_;
  std::string user = ui::TextOf(w.user);
  std::string password = PasswordOf(w.password);
  ClearField(w.password);
  LoginOutcome outcome = w.attempt ? w.attempt(user, password) : LoginOutcome::Failed;
  os::SecureClear(password);
  if (outcome == LoginOutcome::Accepted) {
    w.succeeded = true;
    ShowWindow(w.window, SW_HIDE);
    return;
  }
  if (w.showError) w.showError(w.texts.errorTitle, w.texts.errorText);
  SetWindowTextW(w.user, L"");
  SetFocus(w.user);
}

void LoginWindow::Close() { ShowWindow(w_->window, SW_HIDE); }

std::string LoginWindow::UserText() const { return ui::TextOf(w_->user); }

size_t LoginWindow::PasswordLength() const { return size_t(GetWindowTextLengthW(w_->password)); }

ui::WindowDriver& LoginWindow::Driver() { return w_->driver; }

}  // namespace velva::setup
