// The games in menu order; each game adds its one line here.
#include "game/games/concentration/concentration.h"
#include "game/games/fast15/fast15.h"
#include "game/games/freecell/freecell.h"
#include "game/games/pyramid/pyramid13.h"
#include "game/games/pyramid_hilo/pyramid_hilo.h"
#include "game/shell/shell.h"

namespace velva::game {

void RegisterGames() {
  RegisterGame(FreeCellGame());
  RegisterGame(Pyramid13Game());
  RegisterGame(PyramidHiLoGame());
  RegisterGame(Fast15Game());
  RegisterGame(ConcentrationGame());
}

}  // namespace velva::game
