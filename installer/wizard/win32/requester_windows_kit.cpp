// What the requesters' Win32 windows share: a dialog window class (the
// system's dialog manager keeps the default button and the focus), their
// font, the modal run over the wizard and the end of a run.
#include "installer/wizard/win32/requester_windows_kit.h"

#include "platform/ui/win32/window_driver.h"
#include "platform/ui/win32/window_kit.h"

namespace velva::installer::win32 {

HWND MakeDialogWindow(const wchar_t* className, WNDPROC procedure, const std::string& title, bool closeBox,
                      int width, int height, HWND owner, void* self) {
  WNDCLASSEXW wc{};
  if (!GetClassInfoExW(GetModuleHandleW(nullptr), className, &wc)) {
    wc = WNDCLASSEXW{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = procedure;
    wc.cbWndExtra = DLGWINDOWEXTRA;  // DefDlgProcW keeps its state there
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
    wc.lpszClassName = className;
    RegisterClassExW(&wc);
  }
  DWORD style = WS_POPUP | WS_CAPTION | (closeBox ? WS_SYSMENU : 0);
  return ui::MakeWindow(className, procedure, title, style, WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, width,
                        height, owner, self);
}

HFONT DialogFont() { return ui::FontOf(kDialogFontFamily, 8); }

HWND OwnerOf(ui::WindowHandle parent) {
  HWND owner = HWND(parent);
  return owner && IsWindow(owner) ? owner : nullptr;
}

void RunOver(HWND window, HWND owner, HWND focus, const bool& done, const std::function<void()>& whenShown) {
  bool first = true;
  ui::RunModal(window, owner, [&] {
    if (first) {  // shown, the owner disabled: the focus, then the caller's look
      first = false;
      if (focus) SendMessageW(window, WM_NEXTDLGCTL, WPARAM(focus), TRUE);
      if (whenShown) whenShown();
    }
    return done;
  });
  ShowWindow(window, SW_HIDE);
}

void ShowAndFocus(HWND window, HWND focus) {
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  SetForegroundWindow(window);
  if (focus) SendMessageW(window, WM_NEXTDLGCTL, WPARAM(focus), TRUE);
}

}  // namespace velva::installer::win32
