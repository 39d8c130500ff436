// The games in menu order; each game adds its one line here.
#include "game/games/freecell/freecell.h"
#include "game/shell/shell.h"

void RegisterGames() {
  RegisterGame(FreeCellGame());
}
