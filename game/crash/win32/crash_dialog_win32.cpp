// The error dialog as a Win32 window: the system's error sign, the report in a
// read-only edit box with both scroll bars, and the three buttons. It runs its
// own message loop on the failing thread until the player decides.
#include "game/crash/crash_dialog.h"

#include <windows.h>

#include "game/crash/crash_report.h"
#include "game/crash/win32/crash_dialog_ids.h"
#include "platform/os/windows/wide_text.h"

namespace velva::game {
namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 270;
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_TOPMOST | WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

class ErrorDialog;
ErrorDialog* gWatching = nullptr;  // the dialog that watches the game window

class ErrorDialog {
 public:
  ErrorDialog(const DialogContent& content, const std::function<void(const std::string&)>& openMail)
      : content_(content), openMail_(openMail) {}

  DialogResult Run(HWND mainWindow) {
    if (!Create(IsWindow(mainWindow) ? mainWindow : nullptr)) return DialogResult::Continue;
    AddControls();
    Watch(mainWindow);
    SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(window_);
    SetFocus(window_);  // passed on to "&Continue" (WM_SETFOCUS)
    Wait();
    Watch(nullptr);
    DestroyWindow(window_);
    return result_;
  }

 private:
  static void RegisterClassOnce() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    if (GetClassInfoExW(GetModuleHandleW(nullptr), kCrashDialogClass, &windowClass)) return;
    windowClass.lpfnWndProc = &ErrorDialog::DialogProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_ERROR));
    windowClass.lpszClassName = kCrashDialogClass;
    RegisterClassExW(&windowClass);
  }

  // The window with a 400 x 270 inside, centred on the screen, not yet shown;
  // owned by the game window when there is one, so it stays in front of it.
  bool Create(HWND owner) {
    RegisterClassOnce();
    RECT frame{0, 0, kWidth, kHeight};
    AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    window_ = CreateWindowExW(kExStyle, kCrashDialogClass, os::Wide(kDialogTitle).c_str(),
                              kStyle, x, y, width, height, owner, nullptr,
                              GetModuleHandleW(nullptr), this);
    return window_ != nullptr;
  }

  // A control that cannot be made is left out; the window still waits.
  HWND AddControl(const wchar_t* kind, const std::wstring& text, DWORD style, DWORD exStyle,
                  RECT place, int id) {
    HWND control = CreateWindowExW(exStyle, kind, text.c_str(), WS_CHILD | WS_VISIBLE | style,
                                   place.left, place.top, place.right, place.bottom, window_,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   GetModuleHandleW(nullptr), nullptr);
    if (control != nullptr)
      SendMessageW(control, WM_SETFONT,
                   reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return control;
  }

  void AddControls() {
    HWND sign = AddControl(L"STATIC", L"", SS_ICON, 0, {10, 10, 32, 32}, kCrashSignId);
    HICON errorSign = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_ERROR));
    if (sign != nullptr) SendMessageW(sign, STM_SETICON, reinterpret_cast<WPARAM>(errorSign), 0);
    AddControl(L"STATIC",
               os::Wide("An Error occured while running '" + content_.programName + "'"),
               SS_LEFT | SS_NOPREFIX, 0, {60, 10, 280, 32}, kCrashMessageId);
    AddControl(L"EDIT", os::Wide(TextBoxContent(content_.report)),
               WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | ES_MULTILINE | ES_READONLY |
                   ES_AUTOVSCROLL | ES_AUTOHSCROLL,
               WS_EX_CLIENTEDGE, {10, 50, 380, 170}, kCrashReportId);
    if (HWND report = GetDlgItem(window_, kCrashReportId)) ShowScrollBar(report, SB_BOTH, TRUE);
    AddControl(L"BUTTON", L"&End", BS_PUSHBUTTON | WS_TABSTOP, 0, {10, 230, 120, 27}, kCrashEndId);
    AddControl(L"BUTTON", L"&Send email", BS_PUSHBUTTON | WS_TABSTOP, 0, {140, 230, 120, 27},
               kCrashMailId);
    AddControl(L"BUTTON", L"&Continue", BS_DEFPUSHBUTTON | WS_TABSTOP, 0, {270, 230, 120, 27},
               kCrashContinueId);
  }

  // One message at a time until a decision; keyboard navigation and the
  // buttons' letters go through IsDialogMessageW.
  void Wait() {
    MSG message;
    while (result_ == DialogResult::Waiting) {
      BOOL got = GetMessageW(&message, nullptr, 0, 0);
      if (got <= 0) {  // WM_QUIT belongs to the caller's loop: leave it there
        if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
        Apply(DialogEvent::DialogClosed);
        break;
      }
      if (IsDialogMessageW(window_, &message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }

  // While the dialog is open, a close request of the game window reaches us
  // in place of the game's own window procedure.
  void Watch(HWND mainWindow) {
    if (mainWindow != nullptr && IsWindow(mainWindow)) {
      main_ = mainWindow;
      gWatching = this;
      mainProc_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
          main_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ErrorDialog::MainProc)));
    } else if (main_ != nullptr) {
      SetWindowLongPtrW(main_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(mainProc_));
      main_ = nullptr;
      gWatching = nullptr;
    }
  }

  void Apply(DialogEvent event) {
    DialogDecision decision = DecideDialogEvent(event);
    if (decision.openMail && openMail_) openMail_(content_.mailLink);
    if (result_ == DialogResult::Waiting) result_ = decision.result;
  }

  void OnCommand(int id) {
    switch (id) {
      case kCrashEndId: Apply(DialogEvent::EndPressed); break;
      case kCrashMailId: Apply(DialogEvent::SendMailPressed); break;
      case kCrashContinueId:
      case IDOK: Apply(DialogEvent::ContinuePressed); break;
      case IDCANCEL: Apply(DialogEvent::DialogClosed); break;  // Escape
      default: break;
    }
  }

  static LRESULT CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<ErrorDialog*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
      case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) self->OnCommand(LOWORD(wParam));
        return 0;
      case WM_CLOSE:
        self->Apply(DialogEvent::DialogClosed);
        return 0;
      case WM_ACTIVATE:  // keep the control that had the focus for the return
        if (LOWORD(wParam) == WA_INACTIVE && IsChild(window, GetFocus())) self->focus_ = GetFocus();
        break;
      case WM_SETFOCUS:
        SetFocus(self->focus_ != nullptr ? self->focus_ : GetDlgItem(window, kCrashContinueId));
        return 0;
      case DM_GETDEFID:
        return MAKELRESULT(kCrashContinueId, DC_HASDEFID);
      case WM_CTLCOLORSTATIC:  // the read-only box keeps a white page
        if (reinterpret_cast<HWND>(lParam) == GetDlgItem(window, kCrashReportId))
          return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        break;
      default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  static LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ErrorDialog* self = gWatching;
    if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_CLOSE) {
      self->Apply(DialogEvent::MainWindowClosed);
      return 0;
    }
    return CallWindowProcW(self->mainProc_, window, message, wParam, lParam);
  }

  const DialogContent& content_;
  const std::function<void(const std::string&)>& openMail_;
  HWND window_ = nullptr;
  HWND focus_ = nullptr;  // the control to give the focus back to
  HWND main_ = nullptr;
  WNDPROC mainProc_ = nullptr;
  DialogResult result_ = DialogResult::Waiting;
};

}  // namespace

DialogResult RunCrashDialog(const DialogContent& content, MainWindowHandle mainWindow,
                            const std::function<void(const std::string&)>& openMail) {
  ErrorDialog dialog(content, openMail);
  return dialog.Run(reinterpret_cast<HWND>(static_cast<uintptr_t>(mainWindow)));
}

}  // namespace velva::game
