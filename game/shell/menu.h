// The window's menu bar: "Spiel" (Neu, Beenden), "Spiele" (one item per
// registered game) and "Info" (Hilfe, Über), their shortcuts, and the ids the
// frame loop acts on.
#pragma once

#include <string>
#include <vector>

#include "game/model/game_module.h"
#include "game/shell/game_host.h"

namespace velva::game {

constexpr int32_t MENU_NEW = 1;
constexpr int32_t MENU_QUIT = 2;
constexpr int32_t MENU_ABOUT = 3;
constexpr int32_t MENU_HELP = 4;
constexpr int32_t MENU_FIRST_GAME = 100;

// The menu bar for these games, game i with id MENU_FIRST_GAME + i; "Neu"
// (F2), "Beenden" (Ctrl+Q) and "Hilfe" (F1) have shortcuts.
MenuBar MenuModel(const std::vector<GameModule>& games);

// The key as a German keyboard names it, shown beside a menu item: "F1",
// "Strg+Q", "R\xc3\xbc" "cktaste"; "" for none.
std::string ShortcutLabel(HostKey key);

// The id of the menu item whose shortcut `key` is, or 0.
int32_t MenuShortcut(HostKey key);

// Gives the menu bar to the host and writes each game's id. When the host
// cannot make a menu bar, nothing more happens and every id stays 0; returns
// whether the menu exists.
bool BuildMenu(GameHost& host, std::vector<GameModule>& games);

}  // namespace velva::game
