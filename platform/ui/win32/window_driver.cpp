/*
 * Reads a Win32 window and its registered controls back for tests through the WindowDriver
 * interface. Win32WindowDriver keeps each control handle under the program's number in a map, with
 * a vector remembering registration order, and checks every handle still names a window before
 * reading it. Shared helpers read labels, measure whether they fit, test button kinds and pump
 * this thread's messages.
 */
#include "platform/ui/win32/window_driver.h"

#include <algorithm>
#include <chrono>

#include "platform/os/windows/wide_text.h"

namespace velva::ui {

namespace {

// The buffer is one wider than the reported length for the terminator, then trimmed to the count
// GetWindowTextW actually copied, so a failed read gives an empty string.
std::wstring WindowText(HWND window) {
  int length = GetWindowTextLengthW(window);
  std::wstring text(size_t(std::max(length, 0)) + 1, L'\0');
  text.resize(size_t(GetWindowTextW(window, text.data(), length + 1)));
  return text;
}

// Example: "Save && &Quit" gives "Save & Quit"; a doubled mark keeps its first character and skips
// the second, and a lone mark is dropped.
std::wstring WithoutMarks(const std::wstring& text) {
  std::wstring out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'&' && i + 1 < text.size() && text[i + 1] == L'&') out += text[i++];
    else if (text[i] != L'&') out += text[i];
  }
  return out;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// `kinds` is a bit set indexed by button type: a BS_AUTOCHECKBOX control has type 3, so it matches
// when bit 3 of `kinds` is set.
bool IsButtonOfKind(HWND control, LONG_PTR kinds) {
  if (_wcsicmp(ClassOf(control).c_str(), L"Button") != 0) return false;
  LONG_PTR type = GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
  return (kinds >> type) & 1;
}

constexpr LONG_PTR kCheckKinds = (1 << BS_CHECKBOX) | (1 << BS_AUTOCHECKBOX) | (1 << BS_RADIOBUTTON) |
                                 (1 << BS_AUTORADIOBUTTON) | (1 << BS_3STATE) | (1 << BS_AUTO3STATE);

}  // namespace

std::string ReadableText(HWND window) { return os::Utf8(WithoutMarks(WindowText(window))); }

bool TextFits(HWND control) {
  std::wstring text = WithoutMarks(WindowText(control));
  if (text.empty()) return true;
  RECT room{};
  GetClientRect(control, &room);
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, HGDIOBJ(SendMessageW(control, WM_GETFONT, 0, 0)));
  RECT need{0, 0, room.right, 0};
  UINT flags = DT_CALCRECT | DT_NOPREFIX;
  // Only left, centred or right-aligned static text wraps, so it is measured at the control's
  // width with word breaks; everything else is measured on one line from zero width.
  bool multiLine = _wcsicmp(ClassOf(control).c_str(), L"Static") == 0 &&
                   (GetWindowLongPtrW(control, GWL_STYLE) & SS_TYPEMASK) <= SS_RIGHT;
  if (multiLine) flags |= DT_WORDBREAK; else need.right = 0, flags |= DT_SINGLELINE;
  DrawTextW(dc, text.c_str(), int(text.size()), &need, flags);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  // Check boxes and options get the check mark's width plus a gap, push buttons a small margin,
  // before the comparison with the client width.
  int frame = IsButtonOfKind(control, kCheckKinds) ? GetSystemMetrics(SM_CXMENUCHECK) + 4
              : IsButtonOfKind(control, 1 << BS_PUSHBUTTON | 1 << BS_DEFPUSHBUTTON) ? 4 : 0;
  return need.right - need.left + frame <= room.right && need.bottom - need.top <= room.bottom;
}

void PumpMessages(double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  do {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // Dialog keys go to the top-level window the message is for, so Tab and Return work in any
      // of this thread's windows.
      HWND top = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
      if (top && IsDialogMessageW(top, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    // Waits at most 20 ms at a time, so the deadline is checked again even when no input arrives.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(std::min<long long>(left.count(), 20)), QS_ALLINPUT);
  } while (true);
}

void Win32WindowDriver::Set(int id, HWND control) {
  if (control) {
    // A control registered again keeps its first place in the order.
    if (!controls_.count(id)) order_.push_back(id);
    controls_[id] = control;
  } else {
    controls_.erase(id);
    order_.erase(std::remove(order_.begin(), order_.end(), id), order_.end());
  }
}

HWND Win32WindowDriver::Control32(int id) const {
  auto it = controls_.find(id);
  // A handle whose window has since been destroyed reads as no control.
  return it == controls_.end() || !IsWindow(it->second) ? nullptr : it->second;
}

std::string Win32WindowDriver::Title() const { return window_ ? ReadableText(window_) : ""; }

ScreenRect Win32WindowDriver::Frame() const {
  RECT r{};
  if (!window_ || !GetClientRect(window_, &r)) return {};
  POINT origin{0, 0};
  ClientToScreen(window_, &origin);
  return {origin.x, origin.y, r.right, r.bottom};
}

bool Win32WindowDriver::Shown() const { return window_ && IsWindow(window_) && IsWindowVisible(window_); }

uintptr_t Win32WindowDriver::NativeWindow() const { return Shown() ? uintptr_t(window_) : 0; }

std::vector<int> Win32WindowDriver::Controls() const { return order_; }

std::optional<ControlState> Win32WindowDriver::Control(int id) const {
  HWND c = Control32(id);
  if (!c) return std::nullopt;
  ControlState s;
  s.label = ReadableText(c);
  RECT r{};
  GetWindowRect(c, &r);
  s.rect = {r.left, r.top, r.right - r.left, r.bottom - r.top};
  s.visible = IsWindowVisible(c) != 0;
  // A control counts as disabled while its window is, as when a modal window has disabled its
  // owner.
  s.enabled = IsWindowEnabled(c) != 0 && (!window_ || IsWindowEnabled(window_));
  s.focused = GetFocus() == c;
  s.checked = IsButtonOfKind(c, kCheckKinds) && SendMessageW(c, BM_GETCHECK, 0, 0) == BST_CHECKED;
  s.labelFits = TextFits(c);
  return s;
}

void Win32WindowDriver::ProcessEvents(double seconds) { PumpMessages(seconds); }

void Win32WindowDriver::Dismiss() {
  if (window_ && IsWindow(window_)) DestroyWindow(window_);
}

}  // namespace velva::ui
