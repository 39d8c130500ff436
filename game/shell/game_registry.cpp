/*
 * Builds the list of game records in the fixed menu order by calling each game's record function,
 * so the vector holds copies of the five records.
 */
#include "game/shell/game_registry.h"

#include "game/games/concentration/concentration.h"
#include "game/games/fast15/fast15.h"
#include "game/games/freecell/freecell.h"
#include "game/games/pyramid/pyramid13.h"
#include "game/games/pyramid_hilo/pyramid_hilo.h"

namespace velva::game {

std::vector<GameModule> CollectionGames() {
  return {FreeCellGame(), Pyramid13Game(), PyramidHiLoGame(), Fast15Game(), ConcentrationGame()};
}

}  // namespace velva::game
