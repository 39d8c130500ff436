#include "freecell_rules.h"

#include "game/model/collisions.h"
#include "game/model/deck.h"

namespace velva::game {

namespace {

constexpr int32_t STEP_X = 75;       // between neighbouring columns, cells and foundations
constexpr int32_t STEP_Y = 30;       // between the rows of a column
constexpr int32_t COLUMNS = 8;
constexpr int32_t CELLS = 4;
constexpr int32_t FOUNDATIONS = 4;

bool SameColour(int32_t a, int32_t b) { return CardIsRed(a) == CardIsRed(b); }

bool TakeIntoCell(Point pointer, GameState& state, DragState& drag) {
  for (int32_t i = 0; i < CELLS; ++i) {
    if (state.freeCell[i] >= 0 || !PointInCard(pointer, CellPosition(i))) continue;
    state.freeCell[i] = drag.cards[0];
    drag.count = 0;
    return true;
  }
  return false;
}

bool FoundationTakes(const GameState& state, int32_t i, int32_t card) {
  if (state.foundationCount[i] == 0) return CardRank(card) == RANK_ACE;
  const int32_t top = state.foundation[i];
  return CardSuit(top) == CardSuit(card) && CardRank(top) + 1 == CardRank(card);
}

bool TakeIntoFoundation(Point pointer, GameState& state, DragState& drag) {
  for (int32_t i = 0; i < FOUNDATIONS; ++i) {
    if (!PointInCard(pointer, FoundationPosition(i))) continue;
    if (!FoundationTakes(state, i, drag.cards[0])) continue;
    state.foundation[i] = drag.cards[0];
    ++state.foundationCount[i];
    drag.count = 0;
    return true;
  }
  return false;
}

bool ColumnTakes(const GameState& state, int32_t c, int32_t first) {
  if (state.stackCount[c] == 0) return CardRank(first) == RANK_KING;
  const int32_t top = state.stack[c][state.stackCount[c] - 1];
  return top >= 0 && !SameColour(top, first) && CardRank(top) - 1 == CardRank(first);
}

void AppendToColumn(GameState& state, int32_t c, const DragState& drag) {
  // A column never holds more than 66 rows; a run that would not fit goes back.
  for (int32_t i = 0; i < drag.count && state.stackCount[c] < MAX_STACK_ROWS; ++i) {
    state.stack[c][state.stackCount[c]++] = drag.cards[i];
  }
}

bool TakeIntoColumn(Point pointer, GameState& state, DragState& drag) {
  for (int32_t c = 0; c < COLUMNS; ++c) {
    // The drop zone is the column's top card; an empty column uses row -1.
    if (!PointInCard(pointer, ColumnCardPosition(c, state.stackCount[c] - 1))) continue;
    if (state.stackCount[c] + drag.count > MAX_STACK_ROWS) continue;
    if (!ColumnTakes(state, c, drag.cards[0])) continue;
    AppendToColumn(state, c, drag);
    drag.count = 0;
    return true;
  }
  return false;
}

void ReturnToSource(GameState& state, DragState& drag) {
  if (drag.sourceKind == DRAG_FROM_COLUMN) {
    AppendToColumn(state, drag.source, drag);
  } else if (drag.sourceKind == DRAG_FROM_CELL) {
    state.freeCell[drag.source] = drag.cards[0];
  }
  drag.count = 0;
}

}  // namespace

Point ColumnCardPosition(int32_t column, int32_t row) {
  return {60 + STEP_X * column, 120 + STEP_Y * row};
}
Point CellPosition(int32_t cell) { return {10 + STEP_X * cell, 10}; }
Point FoundationPosition(int32_t foundation) { return {400 + STEP_X * foundation, 10}; }

void FreeCellDeal(GameState& state) {
  state.name = "FreeCell";
  state.freeCells = CELLS;
  state.stacks = COLUMNS;
  state.foundations = FOUNDATIONS;
  state.decks = 1;
  ShuffleDeck(state);
  for (int32_t c = 0; c < COLUMNS; ++c) state.stackCount[c] = 52 / COLUMNS + (c < 52 % COLUMNS ? 1 : 0);
  DealStacks(0, state);
  for (int32_t i = 0; i < MAX_FOUNDATIONS; ++i) {
    state.foundation[i] = -1;
    state.foundationCount[i] = 0;
  }
  for (int32_t i = 0; i < MAX_CELLS; ++i) state.freeCell[i] = -1;
  state.stackX = 60, state.stackY = 120;
  state.cellX = 10, state.cellY = 10;
  state.foundationX = 400, state.foundationY = 10;
}

int32_t IsValidSequence(const DragState& drag, int32_t alternate, int32_t descending) {
  for (int32_t i = 1; i < drag.count; ++i) {
    const int32_t previous = drag.cards[i - 1], next = drag.cards[i];
    if (alternate ? SameColour(previous, next) : !SameColour(previous, next)) return 0;
    const int32_t wanted = descending ? CardRank(next) + 1 : CardRank(next);
    const int32_t have = descending ? CardRank(previous) : CardRank(previous) + 1;
    if (wanted != have) return 0;
  }
  return 1;
}

void PickUpCards(Point pointer, GameState& state, DragState& drag) {
  for (int32_t i = 0; i < CELLS; ++i) {
    const Point at = CellPosition(i);
    if (state.freeCell[i] < 0 || !PointInCard(pointer, at)) continue;
    drag.cards[0] = state.freeCell[i];
    drag.count = 1;
    drag.source = i;
    drag.sourceKind = DRAG_FROM_CELL;
    drag.grabX = at.x - pointer.x;
    drag.grabY = at.y - pointer.y;
    state.freeCell[i] = -1;
    return;
  }
  int32_t hitColumn = -1, hitRow = -1;
  for (int32_t c = 0; c < COLUMNS; ++c) {
    for (int32_t r = 0; r < state.stackCount[c]; ++r) {
      if (PointInCard(pointer, ColumnCardPosition(c, r))) hitColumn = c, hitRow = r;
    }
  }
  if (hitColumn < 0) return;
  const int32_t count = state.stackCount[hitColumn];
  drag.count = 0;
  for (int32_t r = hitRow; r < count; ++r) {
    drag.cards[drag.count++] = state.stack[hitColumn][r];
    state.stack[hitColumn][r] = CARD_PICKED;
    --state.stackCount[hitColumn];
  }
  const Point at = ColumnCardPosition(hitColumn, hitRow);
  drag.source = hitColumn;
  drag.sourceKind = DRAG_FROM_COLUMN;
  drag.grabX = at.x - pointer.x;
  drag.grabY = at.y - pointer.y;
}

void DropCards(Point pointer, GameState& state, DragState& drag) {
  if (drag.count <= 0) return;
  if (drag.count == 1 && !TakeIntoCell(pointer, state, drag)) TakeIntoFoundation(pointer, state, drag);
  if (drag.count > 0 && IsValidSequence(drag, 1, 1)) TakeIntoColumn(pointer, state, drag);
  if (drag.count > 0) ReturnToSource(state, drag);
  drag.count = 0;
}

}  // namespace velva::game
