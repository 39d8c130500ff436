// What the requesters' Win32 windows share (see requester_windows_kit.cpp).
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "platform/ui/display.h"

namespace velva::installer::win32 {

// The requesters' dialog font. "MS Sans Serif" is a bitmap font that Wine's
// and older systems' dialogs draw well at 8 points; the system maps the name
// to its dialog font where it is missing.
inline constexpr const char* kDialogFontFamily = "MS Sans Serif";

// A hidden top-level window handled as a dialog (its class carries the
// dialog manager's room, the procedure ends in DefDlgProcW): `width` x
// `height` inside, centred on `owner` (or the screen), with a close box only
// when `closeBox`.
HWND MakeDialogWindow(const wchar_t* className, WNDPROC procedure, const std::string& title, bool closeBox,
                      int width, int height, HWND owner, void* self);

HFONT DialogFont();

// The window behind `parent`; null for none or one that is gone.
HWND OwnerOf(ui::WindowHandle parent);

// Shows `window` over `owner` (disabled meanwhile), gives `focus` the
// keyboard, runs `whenShown` once and handles messages until `done`; the
// window is hidden afterwards.
void RunOver(HWND window, HWND owner, HWND focus, const bool& done, const std::function<void()>& whenShown);

// Shows `window` in front without waiting and gives `focus` the keyboard.
void ShowAndFocus(HWND window, HWND focus);

}  // namespace velva::installer::win32
