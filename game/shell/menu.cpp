/*
 * Builds the menu bar model, names shortcut keys, finds a key's item id by searching a model built
 * with no games, and hands the bar to the host before numbering the games.
 */
#include "menu.h"

namespace velva::game {

MenuBar MenuModel(const std::vector<GameModule>& games) {
  MenuBar bar;
  bar.push_back({"Spiel", {{"Neu", MENU_NEW, HostKey::F2}, {"Beenden", MENU_QUIT, HostKey::CtrlQ}}});
  Menu list{"Spiele", {}};
  for (size_t i = 0; i < games.size(); ++i) {
    list.items.push_back({games[i].name, MENU_FIRST_GAME + static_cast<int32_t>(i)});
  }
  bar.push_back(list);
  bar.push_back({"Info", {{"Hilfe", MENU_HELP, HostKey::F1}, {"\xc3\x9c" "ber", MENU_ABOUT}}});
  return bar;
}

std::string ShortcutLabel(HostKey key) {
  switch (key) {
    case HostKey::F1: return "F1";
    case HostKey::F2: return "F2";
    case HostKey::CtrlQ: return "Strg+Q";
    case HostKey::CtrlZ: return "Strg+Z";
    case HostKey::Backspace: return "R\xc3\xbc" "cktaste";
    case HostKey::None: break;
  }
  return "";
}

int32_t MenuShortcut(HostKey key) {
  // An empty game list is enough here, because only the fixed items are given shortcuts.
  for (const Menu& menu : MenuModel({})) {
    for (const MenuItem& item : menu.items) {
      // The None check keeps a None key from matching an item built without a shortcut, such as
      // "Über".
      if (key != HostKey::None && item.shortcut == key) return item.id;
    }
  }
  return 0;
}

bool BuildMenu(GameHost& host, std::vector<GameModule>& games) {
  if (!host.SetMenuBar(MenuModel(games))) return false;
  // Ids are written only after the host accepts the bar.
  for (size_t i = 0; i < games.size(); ++i) games[i].id = MENU_FIRST_GAME + static_cast<int32_t>(i);
  return true;
}

}  // namespace velva::game
