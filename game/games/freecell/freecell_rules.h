// FreeCell's table rules without drawing: the deal, picking cards up with the
// pointer, dropping them on cells, foundations or columns, and the run check.
// Everything works on the shared GameState plus the held cards in a DragState.
#pragma once

#include <cstdint>

#include "game/model/definitions.h"

namespace velva::game {

// Kinds of places on the table; cards are lifted from the first two only.
constexpr int32_t PLACE_CELL = 1;
constexpr int32_t PLACE_COLUMN = 2;
constexpr int32_t PLACE_FOUNDATION = 3;
constexpr int32_t DRAG_FROM_CELL = PLACE_CELL;
constexpr int32_t DRAG_FROM_COLUMN = PLACE_COLUMN;

// The cards held under the pointer between a pick-up and a drop.
struct DragState {
  int32_t cards[MAX_STACK_ROWS] = {};  // bottom card of the run first
  int32_t count = 0;                   // 0: nothing held
  int32_t source = 0;                  // column or free cell the cards came from
  int32_t sourceKind = 0;              // DRAG_FROM_CELL or DRAG_FROM_COLUMN
  int32_t grabX = 0, grabY = 0;        // first held card's corner minus the pointer at pick-up
};

// One completed move: `count` cards, `card` the first of them (the one nearest
// the top of the screen in a column), from a cell or column to another place.
struct FreeCellMove {
  int32_t fromKind = 0, from = 0;  // PLACE_CELL or PLACE_COLUMN, and its index
  int32_t toKind = 0, to = 0;      // PLACE_CELL, PLACE_COLUMN or PLACE_FOUNDATION
  int32_t count = 0;               // 0: nothing moved
  int32_t card = -1;
};

// Top-left corners on the surface, in pixels.
Point ColumnCardPosition(int32_t column, int32_t row);
Point CellPosition(int32_t cell);
Point FoundationPosition(int32_t foundation);

// Deals a fresh table: 8 columns of 7,7,7,7,6,6,6,6 face-up cards, 4 empty free
// cells and 4 empty foundations. Sets the name to "FreeCell".
void FreeCellDeal(GameState& state);

// 1 when every neighbouring pair of held cards follows the colour rule
// (alternate: colours differ, else equal) and the rank rule (descending: each
// next card one lower, else one higher); a single card or none gives 1.
int32_t IsValidSequence(const DragState& drag, int32_t alternate, int32_t descending);

// Lifts the card under `pointer` (a free cell's card, or a column card with
// everything lying on it) into `drag`. Does nothing over an empty place.
void PickUpCards(Point pointer, GameState& state, DragState& drag);

// Puts the held cards on the place under `pointer` when it takes them, else
// back where they came from. Nothing is held afterwards. Returns the move made;
// count 0 when the cards went back or were put down where they were lifted.
FreeCellMove DropCards(Point pointer, GameState& state, DragState& drag);

// Takes `move` back on the table: its cards leave the top of its destination
// and return to its source (a foundation shows the card below again). False,
// and nothing changed, when the destination's top cards are not the move's or
// the source cannot take them back (it is not the last move made).
bool TakeBackMove(GameState& state, const FreeCellMove& move);

}  // namespace velva::game
