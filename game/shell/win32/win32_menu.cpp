/*
 * Turns the shell's menu description into a Win32 menu bar and an accelerator table built from the
 * same items, so choosing an item and pressing its shortcut both send WM_COMMAND with the item's
 * id. KeyOfPress maps the same keys for plain key presses.
 */
#include "game/shell/win32/win32_menu.h"

#include <vector>

#include "platform/os/windows/wide_text.h"

namespace velva::game {

namespace {

// The accelerator of a key: virtual key and Ctrl, 0 for none.
ACCEL AcceleratorOf(HostKey key, int32_t id) {
  // FVIRTKEY makes the key field a virtual-key code, where letters use their upper-case code;
  // HostKey::None leaves the key 0.
  ACCEL accel{FVIRTKEY, 0, static_cast<WORD>(id)};
  switch (key) {
    case HostKey::F1: accel.key = VK_F1; break;
    case HostKey::F2: accel.key = VK_F2; break;
    case HostKey::CtrlQ: accel.key = 'Q', accel.fVirt |= FCONTROL; break;
    case HostKey::CtrlZ: accel.key = 'Z', accel.fVirt |= FCONTROL; break;
    case HostKey::Backspace: accel.key = VK_BACK; break;
    case HostKey::None: break;
  }
  return accel;
}

std::wstring WithoutMnemonics(const std::string& text) {
  std::wstring out;
  for (wchar_t c : os::Wide(text)) {
    // A single '&' would underline the next letter as a mnemonic, while a doubled one shows as
    // itself: "A & B" becomes "A && B".
    if (c == L'&') out += L'&';
    out += c;
  }
  return out;
}

}  // namespace

std::string ShortcutName(HostKey key) {
  switch (key) {
    case HostKey::F1: return "F1";
    case HostKey::F2: return "F2";
    case HostKey::CtrlQ: return "Strg+Q";
    case HostKey::CtrlZ: return "Strg+Z";
    case HostKey::Backspace: return "R\xc3\xbc" "cktaste";
    case HostKey::None: break;
  }
  return {};
}

std::wstring MenuItemText(const MenuItem& item) {
  std::wstring text = WithoutMnemonics(item.label);
  if (item.shortcut != HostKey::None) text += L"\t" + os::Wide(ShortcutName(item.shortcut));
  return text;
}

HMENU CreateMenuBar(const MenuBar& bar) {
  HMENU menuBar = CreateMenu();
  if (!menuBar) return nullptr;
  for (const Menu& menu : bar) {
    HMENU popup = CreatePopupMenu();
    for (const MenuItem& item : menu.items) {
      AppendMenuW(popup, MF_STRING, static_cast<UINT_PTR>(item.id), MenuItemText(item).c_str());
    }
    // MF_POPUP hands the popup to the bar, so destroying the bar destroys its popups too.
    AppendMenuW(menuBar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), WithoutMnemonics(menu.title).c_str());
  }
  return menuBar;
}

HACCEL CreateShortcutTable(const MenuBar& bar) {
  std::vector<ACCEL> table;
  for (const Menu& menu : bar) {
    for (const MenuItem& item : menu.items) {
      // Each item with a shortcut adds an entry, duplicates included.
      if (item.shortcut != HostKey::None) table.push_back(AcceleratorOf(item.shortcut, item.id));
    }
  }
  if (table.empty()) return nullptr;
  return CreateAcceleratorTableW(table.data(), static_cast<int>(table.size()));
}

HostKey KeyOfPress(WPARAM virtualKey, bool ctrl) {
  // F1, F2 and Backspace count whether Ctrl is held or not.
  if (virtualKey == VK_F1) return HostKey::F1;
  if (virtualKey == VK_F2) return HostKey::F2;
  if (virtualKey == VK_BACK) return HostKey::Backspace;
  if (ctrl && virtualKey == 'Q') return HostKey::CtrlQ;
  if (ctrl && virtualKey == 'Z') return HostKey::CtrlZ;
  return HostKey::None;
}

}  // namespace velva::game
