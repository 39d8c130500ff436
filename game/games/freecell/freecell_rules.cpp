/*
 * Implements FreeCell's table rules on GameState and a DragState. FreeCellDeal lays out eight
 * columns. PickUpCards lifts a cell card, or every column card from the hit one down. DropCards
 * tries a free cell, a foundation and then a column, in that order, sends the cards back to their
 * source when none takes them, and returns the move made. TakeBackMove checks that a recorded move
 * still matches the table and then reverses it.
 */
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

// Only redness is compared, so the two black suits count as one colour.
bool SameColour(int32_t a, int32_t b) { return CardIsRed(a) == CardIsRed(b); }

// The Take* steps return the index of the place that took the cards, or -1.
int32_t TakeIntoCell(Point pointer, GameState& state, DragState& drag) {
  for (int32_t i = 0; i < CELLS; ++i) {
    // Only an empty cell under the pointer takes a card; the first matching cell wins.
    if (state.freeCell[i] >= 0 || !PointInCard(pointer, CellPosition(i))) continue;
    state.freeCell[i] = drag.cards[0];
    drag.count = 0;
    return i;
  }
  return -1;
}

bool FoundationTakes(const GameState& state, int32_t i, int32_t card) {
  // An empty foundation takes only an ace; otherwise it takes the next rank in the top card's
  // suit, e.g. a 4 onto the 3 of the same suit.
  if (state.foundationCount[i] == 0) return CardRank(card) == RANK_ACE;
  const int32_t top = state.foundation[i];
  return CardSuit(top) == CardSuit(card) && CardRank(top) + 1 == CardRank(card);
}

int32_t TakeIntoFoundation(Point pointer, GameState& state, DragState& drag) {
  for (int32_t i = 0; i < FOUNDATIONS; ++i) {
    if (!PointInCard(pointer, FoundationPosition(i))) continue;
    if (!FoundationTakes(state, i, drag.cards[0])) continue;
    state.foundation[i] = drag.cards[0];
    ++state.foundationCount[i];
    drag.count = 0;
    return i;
  }
  return -1;
}

bool ColumnTakes(const GameState& state, int32_t c, int32_t first) {
  // An empty column takes only a king; a negative top code never accepts a card.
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

int32_t TakeIntoColumn(Point pointer, GameState& state, DragState& drag) {
  for (int32_t c = 0; c < COLUMNS; ++c) {
    // The drop zone is the column's top card; an empty column uses row -1.
    if (!PointInCard(pointer, ColumnCardPosition(c, state.stackCount[c] - 1))) continue;
    // A run that would overflow the column skips it rather than being cut off.
    if (state.stackCount[c] + drag.count > MAX_STACK_ROWS) continue;
    if (!ColumnTakes(state, c, drag.cards[0])) continue;
    AppendToColumn(state, c, drag);
    drag.count = 0;
    return c;
  }
  return -1;
}

void ReturnToSource(GameState& state, DragState& drag) {
  if (drag.sourceKind == DRAG_FROM_COLUMN) {
    AppendToColumn(state, drag.source, drag);
  } else if (drag.sourceKind == DRAG_FROM_CELL) {
    state.freeCell[drag.source] = drag.cards[0];
  }
  drag.count = 0;
}

bool InRange(int32_t index, int32_t count) { return index >= 0 && index < count; }

// Whether the move's cards lie on top of its destination, the first one `card`.
bool DestinationHoldsMove(const GameState& state, const FreeCellMove& move) {
  // A count outside 1..MAX_STACK_ROWS can match no destination, so the move is refused.
  if (move.count < 1 || move.count > MAX_STACK_ROWS) return false;
  switch (move.toKind) {
    case PLACE_CELL:
      return move.count == 1 && InRange(move.to, CELLS) && state.freeCell[move.to] == move.card;
    case PLACE_FOUNDATION:
      return move.count == 1 && InRange(move.to, FOUNDATIONS) &&
             state.foundationCount[move.to] > 0 && state.foundation[move.to] == move.card;
    case PLACE_COLUMN: {
      if (!InRange(move.to, COLUMNS)) return false;
      const int32_t count = state.stackCount[move.to];
      // The move's first card must sit count rows below the top, e.g. a 3-card run on a 10-card
      // column starts at row 7.
      return count >= move.count && state.stack[move.to][count - move.count] == move.card;
    }
  }
  return false;
}

bool SourceTakesBack(const GameState& state, const FreeCellMove& move) {
  if (move.fromKind == PLACE_CELL) {
    // A cell source must be empty again, and a column source needs room for the whole run.
    return move.count == 1 && InRange(move.from, CELLS) && state.freeCell[move.from] < 0;
  }
  return move.fromKind == PLACE_COLUMN && InRange(move.from, COLUMNS) &&
         state.stackCount[move.from] + move.count <= MAX_STACK_ROWS;
}

// Lifts the move's cards off its destination into `cards`, first card first.
void TakeFromDestination(GameState& state, const FreeCellMove& move, int32_t* cards) {
  if (move.toKind == PLACE_CELL) {
    cards[0] = state.freeCell[move.to];
    state.freeCell[move.to] = -1;
  } else if (move.toKind == PLACE_FOUNDATION) {
    cards[0] = state.foundation[move.to];
    // A foundation climbs one suit from the ace: the card below is one lower.
    state.foundation[move.to] = --state.foundationCount[move.to] > 0 ? cards[0] - 1 : -1;
  } else {
    int32_t& count = state.stackCount[move.to];
    for (int32_t i = 0; i < move.count; ++i) {
      cards[i] = state.stack[move.to][count - move.count + i];
    }
    for (int32_t i = 0; i < move.count; ++i) state.stack[move.to][--count] = CARD_PICKED;
  }
}

}  // namespace

Point ColumnCardPosition(int32_t column, int32_t row) {
  // Column 2, row 3 is at (60 + 150, 120 + 90) = (210, 210).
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
  // 52 cards over 8 columns: columns 0..3 get 7 cards and columns 4..7 get 6.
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
    // The flags choose the rule; DropCards asks for alternating colours falling by one, so a red 8
    // then a black 7 passes, since 7 + 1 = 8.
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
    // Cells are checked first; a hit there returns before any column is looked at.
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
      // The last hit row wins, which is the card painted on top where rows overlap.
      if (PointInCard(pointer, ColumnCardPosition(c, r))) hitColumn = c, hitRow = r;
    }
  }
  if (hitColumn < 0) return;
  const int32_t count = state.stackCount[hitColumn];
  drag.count = 0;
  // Every card from the hit row to the column's end is lifted, including runs that break the
  // rules; DropCards checks the run on release.
  for (int32_t r = hitRow; r < count; ++r) {
    drag.cards[drag.count++] = state.stack[hitColumn][r];
    state.stack[hitColumn][r] = CARD_PICKED;
    --state.stackCount[hitColumn];
  }
  const Point at = ColumnCardPosition(hitColumn, hitRow);
  drag.source = hitColumn;
  drag.sourceKind = DRAG_FROM_COLUMN;
  // The grab offset keeps the card's corner where it was relative to the pointer while the cards
  // are dragged.
  drag.grabX = at.x - pointer.x;
  drag.grabY = at.y - pointer.y;
}

FreeCellMove DropCards(Point pointer, GameState& state, DragState& drag) {
  FreeCellMove move{drag.sourceKind, drag.source, 0, 0, drag.count, drag.cards[0]};
  if (drag.count <= 0) return {};
  if (drag.count == 1) {
    // A single card tries a cell first, then a foundation; a failed foundation leaves the
    // destination at -1 for the column step to overwrite.
    move.to = TakeIntoCell(pointer, state, drag), move.toKind = PLACE_CELL;
    if (move.to < 0) move.to = TakeIntoFoundation(pointer, state, drag), move.toKind = PLACE_FOUNDATION;
  }
  // Only a run alternating in colour and falling by one may go to a column; a single card always
  // passes this check.
  if (drag.count > 0 && IsValidSequence(drag, 1, 1)) {
    move.to = TakeIntoColumn(pointer, state, drag), move.toKind = PLACE_COLUMN;
  }
  if (drag.count > 0) {
    ReturnToSource(state, drag);
    // Cards that found no place go back to their source, and the move is recorded as empty.
    move.count = 0;
  }
  drag.count = 0;
  if (move.toKind == move.fromKind && move.to == move.from) move.count = 0;  // put down where lifted
  return move.count > 0 ? move : FreeCellMove{};
}

bool TakeBackMove(GameState& state, const FreeCellMove& move) {
  // Both checks run before anything changes, so a refused take-back leaves the table as it was.
  if (!DestinationHoldsMove(state, move) || !SourceTakesBack(state, move)) return false;
  int32_t cards[MAX_STACK_ROWS];
  TakeFromDestination(state, move, cards);
  if (move.fromKind == PLACE_CELL) {
    state.freeCell[move.from] = cards[0];
  } else {
    for (int32_t i = 0; i < move.count; ++i) {
      state.stack[move.from][state.stackCount[move.from]++] = cards[i];
    }
  }
  return true;
}

}  // namespace velva::game
