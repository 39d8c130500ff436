// The games of the collection in menu order. Each game keeps its one record
// (name and entry points) in its own folder; this list only puts them in order.
#pragma once

#include <vector>

#include "game/model/game_module.h"

namespace velva::game {

// Copies of the five records, FreeCell first: the "Spiele" menu in this order.
std::vector<GameModule> CollectionGames();

}  // namespace velva::game
