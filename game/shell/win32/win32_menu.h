// The shell's menu bar as a Win32 menu: one popup per menu, items carrying the
// shell's ids, shortcuts shown after a tab under their German key names and
// made real by an accelerator table.
#pragma once

#include <windows.h>

#include <string>

#include "game/shell/game_host.h"

namespace velva::game {

// "F1", "F2", "Strg+Q", "Strg+Z", "Rücktaste" (UTF-8); empty for None.
std::string ShortcutName(HostKey key);

// The item's text as the menu shows it: '&' doubled (no mnemonics), then
// "\t" and the shortcut's name when it has one.
std::wstring MenuItemText(const MenuItem& item);

// A new menu bar; nullptr when the system cannot make one. The window that
// gets it with SetMenu owns it.
HMENU CreateMenuBar(const MenuBar& bar);

// Accelerators that choose the items with shortcuts (WM_COMMAND with the
// item's id); nullptr when no item has one. Destroy with DestroyAcceleratorTable.
HACCEL CreateShortcutTable(const MenuBar& bar);

// The key a WM_KEYDOWN of this virtual key is, with Ctrl held or not.
HostKey KeyOfPress(WPARAM virtualKey, bool ctrl);

}  // namespace velva::game
