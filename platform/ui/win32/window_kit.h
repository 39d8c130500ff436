// What the Win32 views share: windows sized by their inside and centred,
// controls at their place with a font, fonts by family and point size, and
// the modal wait of a small window over its owner.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace velva::ui {

// A font of `family` at `points` (at this display's dots per inch); the same
// request gives the same font, kept for the program's life.
HFONT FontOf(const std::string& family, int points, bool bold = false);

// A top-level window whose inside is `width` x `height`, centred on `owner`
// (or the screen), hidden. Its class `className` is registered on first use
// with `procedure`; `self` is handed over with WM_NCCREATE (SelfOf reads it
// back in the procedure).
HWND MakeWindow(const wchar_t* className, WNDPROC procedure, const std::string& title, DWORD style,
                DWORD exStyle, int width, int height, HWND owner, void* self);

// The `self` given to MakeWindow; call it from the window procedure (it keeps
// the pointer on WM_NCCREATE).
void* SelfOf(HWND window, UINT message, LPARAM lParam);

// A child control with id `id` at its place in the parent's inside.
HWND MakeControl(HWND parent, const wchar_t* className, const std::string& text, DWORD style, int x, int y,
                 int width, int height, int id, HFONT font, DWORD exStyle = 0);

void SetText(HWND window, const std::string& text);
std::string TextOf(HWND window);

// Centres `window` on `owner` (the screen's work area when null), kept on
// the screen.
void CentreOn(HWND window, HWND owner);

// Shows `window` and handles messages until `done()` or the window is gone;
// `owner` (if any) is disabled meanwhile and activated again afterwards.
void RunModal(HWND window, HWND owner, const std::function<bool()>& done);

}  // namespace velva::ui
