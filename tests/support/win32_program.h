// Another program and its windows on Windows, for tests that drive a delivered
// program as a user would: its top-level window by title, clicks posted to
// the control under a point of the window's inside, a picture of the window.
#pragma once

// The renderer's colour names first: the system's headers define RGB as a macro.
#include "platform/gfx/image.h"

#include <windows.h>
#include <shlobj.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace velva::testing {

inline std::wstring WideOf(const std::string& text) {
  std::wstring wide(text.size() + 1, L'\0');
  wide.resize(size_t(MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), int(wide.size())) - 1));
  return wide;
}

// A path the build gave in this machine's form (a "/..." path lies on Wine's
// drive Z:), as a Windows program names it.
inline std::string WindowsPath(std::string path) {
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

// A known folder of this user (desktop, programs, program files), without a
// final separator; "" when the system does not know it.
inline std::string KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  std::string folder;
  if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path))) {
    char buffer[MAX_PATH * 4] = {};
    WideCharToMultiByte(CP_UTF8, 0, path, -1, buffer, sizeof buffer, nullptr, nullptr);
    folder = buffer;
  }
  CoTaskMemFree(path);
  return folder;
}

// The shown top-level window titled `title` of process `processId` (0: of
// any process); null when there is none.
inline HWND FindProcessWindow(DWORD processId, const std::string& title) {
  struct Search {
    DWORD process;
    std::wstring title;
    HWND found = nullptr;
  } search{processId, WideOf(title)};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        wchar_t text[256] = {};
        GetWindowTextW(window, text, 256);
        if ((s->process == 0 || owner == s->process) && IsWindowVisible(window) && s->title == text) {
          s->found = window;
          return FALSE;
        }
        return TRUE;
      },
      LPARAM(&search));
  return search.found;
}

// Waits up to `seconds` for `done()`, looking every 50 ms.
inline bool AwaitCondition(double seconds, const std::function<bool()>& done) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// A click at (x, y) of the window's inside, to the deepest control there.
inline void ClickInside(HWND window, int x, int y) {
  POINT p{x, y};
  HWND target = window;
  for (;;) {
    HWND child = ChildWindowFromPointEx(target, p, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    if (!child || child == target) break;
    MapWindowPoints(target, child, &p, 1);
    target = child;
  }
  LPARAM at = MAKELPARAM(p.x, p.y);
  PostMessageW(target, WM_MOUSEMOVE, 0, at);
  PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(target, WM_LBUTTONUP, 0, at);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

// The shown and enabled control numbered `id` anywhere inside `window`;
// null when there is none.
inline HWND ShownControl(HWND window, int id) {
  struct Search {
    int id;
    HWND found = nullptr;
  } search{id};
  EnumChildWindows(
      window,
      [](HWND child, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        if (GetDlgCtrlID(child) != s->id || !IsWindowVisible(child) || !IsWindowEnabled(child)) return TRUE;
        s->found = child;
        return FALSE;
      },
      LPARAM(&search));
  return search.found;
}

// Waits up to `seconds` for control `id` to be shown and enabled, then clicks
// its middle; false when it never was.
inline bool ClickControl(HWND window, int id, double seconds = 20) {
  HWND control = nullptr;
  if (!AwaitCondition(seconds, [&] { return (control = ShownControl(window, id)) != nullptr; })) return false;
  RECT r{};
  GetWindowRect(control, &r);
  POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  MapWindowPoints(nullptr, window, &middle, 1);
  ClickInside(window, middle.x, middle.y);
  return true;
}

// The window as it is on the screen (it must be in front), frame included,
// as a PNG file.
inline bool SaveWindowPicture(HWND window, const std::string& path) {
  RECT r{};
  GetWindowRect(window, &r);
  int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return false;
  HDC screen = GetDC(nullptr), dc = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // From the screen: another process's window does not draw itself into our
  // device context here.
  BitBlt(dc, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  std::vector<gfx::Pixel> pixels(size_t(w) * size_t(h));
  const auto* bgra = static_cast<const uint8_t*>(bits);
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = gfx::RGBA(bgra[4 * i + 2], bgra[4 * i + 1], bgra[4 * i], 255);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return gfx::WritePng(path, pixels.data(), w, h, w, false);
}

}  // namespace velva::testing
