// Window input as Windows delivers it (see window_input.h): mouse and key
// messages in the queue of the window under the point or with the focus,
// with the thread's keyboard state saying which modifier is down, so the
// dialog manager and the controls handle them as a user's input.
#pragma once

#include <windows.h>

namespace velva::testing {

inline HWND HwndOf(const ui::WindowDriver& driver) { return HWND(driver.NativeWindow()); }

inline UINT VirtualKeyOf(Key key) {
  static const UINT kKeys[] = {VK_RETURN, VK_RETURN, VK_TAB,   VK_ESCAPE, VK_SPACE, VK_HOME,  VK_END,
                               VK_UP,     VK_DOWN,   VK_LEFT,  VK_RIGHT,  VK_PRIOR, VK_NEXT};
  return kKeys[int(key)];
}

// The deepest enabled, visible child of `window` under the client point.
inline HWND ChildAt(HWND window, POINT& client) {
  for (;;) {
    HWND child = ChildWindowFromPointEx(window, client, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED | CWP_SKIPTRANSPARENT);
    if (!child || child == window) return window;
    MapWindowPoints(window, child, &client, 1);
    window = child;
  }
}

inline void SystemClick(ui::WindowDriver& driver, int x, int y) {
  POINT p{x, y};
  HWND target = ChildAt(HwndOf(driver), p);
  LPARAM at = MAKELPARAM(p.x, p.y);
  PostMessageW(target, WM_MOUSEMOVE, 0, at);
  PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(target, WM_LBUTTONUP, 0, at);
}

// Sets or clears Shift in the thread's keyboard state (what GetKeyState reads).
inline void HoldShift(bool down) {
  BYTE state[256];
  GetKeyboardState(state);
  state[VK_SHIFT] = state[VK_LSHIFT] = down ? 0x80 : 0;
  SetKeyboardState(state);
}

inline void SystemKey(ui::WindowDriver& driver, Key key, bool shift) {
  HWND target = GetFocus() ? GetFocus() : HwndOf(driver);
  UINT vk = VirtualKeyOf(key);
  LPARAM flags = 1 | LPARAM(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)) << 16;
  if (key == Key::KeypadEnter) flags |= 1 << 24;  // the extended key
  if (shift) HoldShift(true);
  PostMessageW(target, WM_KEYDOWN, vk, flags);
  if (vk == VK_RETURN || vk == VK_TAB || vk == VK_ESCAPE || vk == VK_SPACE)
    PostMessageW(target, WM_CHAR, vk == VK_RETURN ? L'\r' : vk == VK_TAB ? L'\t' : vk == VK_ESCAPE ? 27 : L' ', flags);
  PostMessageW(target, WM_KEYUP, vk, flags | LPARAM(0xC0000000));
  driver.ProcessEvents(0);
  if (shift) HoldShift(false);
}

// Characters as the keyboard's translation delivers them to the focus.
inline void SystemType(ui::WindowDriver& driver, const std::string& text) {
  HWND target = GetFocus() ? GetFocus() : HwndOf(driver);
  for (char c : text) PostMessageW(target, WM_CHAR, WPARAM(static_cast<unsigned char>(c)), 1);
}

inline void SystemClose(ui::WindowDriver& driver) { PostMessageW(HwndOf(driver), WM_SYSCOMMAND, SC_CLOSE, 0); }

// Whether the window's frame offers a working close box.
inline bool HasCloseBox(const ui::WindowDriver& driver) {
  HWND window = HwndOf(driver);
  if (!(GetWindowLongPtrW(window, GWL_STYLE) & WS_SYSMENU)) return false;
  HMENU menu = GetSystemMenu(window, FALSE);
  return menu && !(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));
}

}  // namespace velva::testing
