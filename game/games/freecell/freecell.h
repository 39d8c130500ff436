// The game "FreeCell": eight columns, four free cells, four foundations; cards
// are dragged with the left mouse button, singly or as runs of any length.
// No score and no end of game: a finished table stays until the next deal.
#pragma once

#include "game/games/freecell/freecell_rules.h"
#include "game/model/game_module.h"

namespace velva::game {

// The registry record: Start, Update, Draw, Advance, Help and Undo, plus the
// automation hooks.
const GameModule& FreeCellGame();

// Entry points (each takes the one GameState).
void FreeCellNew(GameState& state);    // deals and drops anything held
void FreeCellInput(GameState& state);  // pick-up on press, drop on release
void FreeCellDraw(GameState& state);   // table, then the held cards at opacity 160
void FreeCellHelp(GameState& state);   // rules page with an OK button
void FreeCellUndo(GameState& state);   // the last move back (nothing while cards are held)

// The cards held under the pointer now (read-only view for drawing and automation).
const DragState& FreeCellDrag();

// `"piles":{"columns":[[...]x8],"cells":[...],"foundations":[...],"held":[...]},"moves":N`
// with N the moves Undo can take back; a card still flying back has state 3.
std::string FreeCellDescribe(const GameState& state);

}  // namespace velva::game
