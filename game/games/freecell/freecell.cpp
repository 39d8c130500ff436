/*
 * Runs FreeCell's frame input and its state report. The held cards live in a file-level DragState.
 * A press with nothing held lifts the cards under the pointer, and a release with cards held drops
 * them and records the resulting move for undo. Describe turns the columns, cells, foundations and
 * held cards into JSON, marking places whose card is still flying back after an undo.
 */
#include "freecell.h"

#include <vector>

#include "game/games/freecell/freecell_undo.h"
#include "game/model/state_json.h"

namespace velva::game {

namespace {

DragState drag;
bool leftBefore = false;  // left button state in the previous frame of play

std::string ColumnJson(const GameState& state, int32_t c) {
  std::vector<std::string> cards;
  for (int32_t r = 0; r < state.stackCount[c]; ++r) {
    const Point at = ColumnCardPosition(c, r);
    // Only a column's last card is reported as free; those beneath it are lying.
    const bool open = r == state.stackCount[c] - 1;
    const int32_t shown = open ? STATE_FREE : STATE_LYING;
    cards.push_back(CardJson(state.stack[c][r], at.x, at.y,
                             PlaceWaiting(PLACE_COLUMN, c, r) ? STATE_MOVING : shown));
  }
  return JsonList(cards.data(), cards.size());
}

std::string CellsJson(const GameState& state) {
  std::vector<std::string> cells;
  for (int32_t i = 0; i < state.freeCells; ++i) {
    const Point at = CellPosition(i);
    cells.push_back(CardJson(state.freeCell[i], at.x, at.y,
                             PlaceWaiting(PLACE_CELL, i) ? STATE_MOVING : STATE_FREE));
  }
  return JsonList(cells.data(), cells.size());
}

std::string FoundationsJson(const GameState& state) {
  std::vector<std::string> piles;
  for (int32_t i = 0; i < state.foundations; ++i) {
    const Point at = FoundationPosition(i);
    CardSlot top;
    // A foundation is reported by its top card plus the count of cards on it.
    top.card = state.foundation[i], top.x = at.x, top.y = at.y, top.state = STATE_LYING;
    piles.push_back(CardJson(top, {{"count", state.foundationCount[i]}}));
  }
  return JsonList(piles.data(), piles.size());
}

std::string HeldJson() {
  std::vector<std::string> held;
  for (int32_t i = 0; i < drag.count; ++i) {
    // Held cards follow the pointer by the grab offset, each 30 px below the one before, matching
    // where FreeCellDraw paints them.
    held.push_back(CardJson(drag.cards[i], mouse.x + drag.grabX, mouse.y + drag.grabY + 30 * i,
                            STATE_MOVING));
  }
  return JsonList(held.data(), held.size());
}

}  // namespace

const DragState& FreeCellDrag() { return drag; }

void FreeCellNew(GameState& state) {
  // Held cards are dropped without being put back, because the deal replaces every pile.
  drag = DragState{};
  ClearMoveHistory();
  FreeCellDeal(state);
}

void FreeCellInput(GameState& state) {
  const bool down = mouseLeft != 0;
  // Press edge with empty hands; a second press while cards are held does nothing.
  if (down && !leftBefore && drag.count == 0) {
    FinishReturnFlights();  // cards still flying back are put in place before anything is lifted
    PickUpCards(mouse, state, drag);
  } else if (!down && leftBefore && drag.count > 0) {
    // Release edge; DropCards returns an empty move when the cards went back, and that is passed
    // on too.
    RecordMove(DropCards(mouse, state, drag));
  }
  leftBefore = down;
}

void FreeCellUndo(GameState& state) {
  if (drag.count == 0) TakeBackLastMove(state);
}

std::string FreeCellDescribe(const GameState& state) {
  std::vector<std::string> columns;
  for (int32_t c = 0; c < state.stacks; ++c) columns.push_back(ColumnJson(state, c));
  return "\"piles\":{\"columns\":" + JsonList(columns.data(), columns.size()) +
         ",\"cells\":" + CellsJson(state) + ",\"foundations\":" + FoundationsJson(state) +
         ",\"held\":" + HeldJson() + "},\"moves\":" + std::to_string(MovesToTakeBack());
}

const GameModule& FreeCellGame() {
  static const GameModule module{.name = "FreeCell",
                                 .Start = FreeCellNew,
                                 .Update = FreeCellInput,
                                 .Draw = FreeCellDraw,
                                 .Advance = [](GameState&) { LandReturnFlights(); },
                                 .Help = FreeCellHelp,
                                 .Undo = FreeCellUndo,
                                 .Describe = FreeCellDescribe};
  return module;
}

}  // namespace velva::game
