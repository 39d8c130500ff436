// FreeCell's table rules without drawing: the deal, picking cards up with the
// pointer, dropping them on cells, foundations or columns, and the run check.
// Everything works on the shared GameState plus the held cards in a DragState.
#pragma once

#include <cstdint>

#include "game/model/definitions.h"

namespace velva::game {

constexpr int32_t DRAG_FROM_CELL = 1;
constexpr int32_t DRAG_FROM_COLUMN = 2;

// The cards held under the pointer between a pick-up and a drop.
struct DragState {
  int32_t cards[MAX_STACK_ROWS] = {};  // bottom card of the run first
  int32_t count = 0;                   // 0: nothing held
  int32_t source = 0;                  // column or free cell the cards came from
  int32_t sourceKind = 0;              // DRAG_FROM_CELL or DRAG_FROM_COLUMN
  int32_t grabX = 0, grabY = 0;        // first held card's corner minus the pointer at pick-up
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
// back where they came from. Nothing is held afterwards.
void DropCards(Point pointer, GameState& state, DragState& drag);

}  // namespace velva::game
