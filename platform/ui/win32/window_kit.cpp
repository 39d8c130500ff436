/*
 * Win32 helpers shared by the views: windows and controls, cached fonts, UTF-8 text, centring and
 * a modal message loop. MakeWindow registers a window class once and passes a `self` pointer
 * through creation, which SelfOf stores on WM_NCCREATE and returns for later messages. RunModal
 * disables the owner and pumps messages until its condition holds or the window is gone.
 */
#include "platform/ui/win32/window_kit.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "platform/os/windows/wide_text.h"
#include "platform/ui/win32/window_driver.h"

namespace velva::ui {

HFONT FontOf(const std::string& family, int points, bool bold) {
  // Fonts are cached by family, size and weight and never deleted, so callers may keep the handle
  // for the program's life.
  static std::map<std::tuple<std::string, int, bool>, HFONT> fonts;
  HFONT& font = fonts[{family, points, bold}];
  if (!font) {
    HDC screen = GetDC(nullptr);
    // A negative height asks for the character height in pixels: 9 points at 96 dots per inch
    // gives -MulDiv(9, 96, 72) = -12.
    int height = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    font = CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       os::Wide(family).c_str());
  }
  return font;
}

HWND MakeWindow(const wchar_t* className, WNDPROC procedure, const std::string& title, DWORD style,
                DWORD exStyle, int width, int height, HWND owner, void* self) {
  WNDCLASSEXW wc{};
  // The class is registered only on the first call; later calls with the same name use the
  // procedure registered then.
  if (!GetClassInfoExW(GetModuleHandleW(nullptr), className, &wc)) {
    wc = WNDCLASSEXW{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
    wc.lpszClassName = className;
    // The program's icon (resource 1; none in a program without one), which
    // the task bar and Alt+Tab show for the window.
    wc.hIcon = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(1));
    wc.hIconSm = HICON(LoadImageW(wc.hInstance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                  GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    RegisterClassExW(&wc);
  }
  RECT frame{0, 0, width, height};
  // Grows the inside size by the frame and caption of `style`, so the client area comes out
  // `width` x `height`.
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  // WS_VISIBLE is dropped so the window is centred before anything shows it.
  HWND window = CreateWindowExW(exStyle, className, os::Wide(title).c_str(), style & ~WS_VISIBLE, CW_USEDEFAULT,
                                CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, owner, nullptr,
                                GetModuleHandleW(nullptr), self);
  if (window) CentreOn(window, owner);
  return window;
}

void* SelfOf(HWND window, UINT message, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    void* self = reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams;
    SetWindowLongPtrW(window, GWLP_USERDATA, LONG_PTR(self));
    return self;
  }
  // Messages before WM_NCCREATE find no pointer stored yet and get null.
  return reinterpret_cast<void*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

HWND MakeControl(HWND parent, const wchar_t* className, const std::string& text, DWORD style, int x, int y,
                 int width, int height, int id, HFONT font, DWORD exStyle) {
  // For a child window the menu argument carries the control id.
  HWND control = CreateWindowExW(exStyle, className, os::Wide(text).c_str(), style | WS_CHILD | WS_VISIBLE, x, y,
                                 width, height, parent, HMENU(INT_PTR(id)), GetModuleHandleW(nullptr), nullptr);
  if (control && font) SendMessageW(control, WM_SETFONT, WPARAM(font), FALSE);
  return control;
}

void SetText(HWND window, const std::string& text) { SetWindowTextW(window, os::Wide(text).c_str()); }

std::string TextOf(HWND window) {
  int length = GetWindowTextLengthW(window);
  std::wstring text(size_t(length > 0 ? length : 0) + 1, L'\0');
  text.resize(size_t(GetWindowTextW(window, text.data(), length + 1)));
  return os::Utf8(text);
}

void CentreOn(HWND window, HWND owner) {
  RECT area{}, frame{};
  if (owner && IsWindowVisible(owner)) {
    GetWindowRect(owner, &area);
  } else {
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  }
  GetWindowRect(window, &frame);
  int w = frame.right - frame.left, h = frame.bottom - frame.top;
  // Example: a 200-wide window over an owner spanning x 100 to 500 gets x = 100 + (400 - 200) / 2
  // = 200.
  int x = area.left + (area.right - area.left - w) / 2, y = area.top + (area.bottom - area.top - h) / 2;
  RECT screen{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &screen, 0);
  // Clamps into the work area; a window wider than it lands at its left edge, since the max is
  // applied last.
  x = std::max<int>(screen.left, std::min<int>(x, screen.right - w));
  y = std::max<int>(screen.top, std::min<int>(y, screen.bottom - h));
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void RunModal(HWND window, HWND owner, const std::function<bool()>& done) {
  // Remembers whether the owner was enabled, so an owner that was already disabled stays disabled
  // afterwards.
  bool ownerEnabled = owner && IsWindowEnabled(owner);
  if (ownerEnabled) EnableWindow(owner, FALSE);
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  while (IsWindow(window) && !done()) PumpMessages(0.05);
  if (ownerEnabled) {
    // The owner is enabled again before it is activated, as a disabled window cannot be activated.
    EnableWindow(owner, TRUE);
    SetActiveWindow(owner);
  }
}

}  // namespace velva::ui
