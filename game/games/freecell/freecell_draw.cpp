/*
 * Paints the FreeCell table: the columns, then the free cells and foundations, using placeholder
 * cards where they are empty. Next come the return flights of an undo, and last the held cards,
 * translucent under the pointer. Places whose card is still flying are drawn empty, so the card is
 * not shown twice.
 */
#include "game/animation/moving_cards.h"
#include "game/cards/card_maker.h"
#include "game/games/freecell/freecell_undo.h"
#include "freecell.h"

namespace velva::game {

namespace {

constexpr int32_t HELD_OPACITY = 160;  // held cards show the table through them

void DrawStacks(const GameState& state) {
  for (int32_t c = 0; c < state.stacks; ++c) {
    for (int32_t r = 0; r < state.stackCount[c]; ++r) {
      if (PlaceWaiting(PLACE_COLUMN, c, r)) continue;  // its card is still flying back
      const Point at = ColumnCardPosition(c, r);
      const int32_t card = state.stack[c][r];
      // Negative codes in a column are painted as a card back.
      if (card < 0) {
        DrawCardBack(at.x, at.y, 0);
      } else {
        DrawCard(card, at.x, at.y, 0);
      }
    }
  }
  for (int32_t i = 0; i < state.freeCells; ++i) {
    const Point at = CellPosition(i);
    // A cell whose card is still flying back shows the empty-cell image.
    const bool empty = state.freeCell[i] < 0 || PlaceWaiting(PLACE_CELL, i);
    DrawCard(empty ? EmptyCellCard() : state.freeCell[i], at.x, at.y, 0);
  }
  for (int32_t i = 0; i < state.foundations; ++i) {
    const Point at = FoundationPosition(i);
    DrawCard(state.foundation[i] < 0 ? EmptyFoundationCard() : state.foundation[i], at.x, at.y, 0);
  }
}

}  // namespace

void FreeCellDraw(GameState& state) {
  DrawStacks(state);
  DrawMovingCards();  // cards flying back after an undo
  const DragState& held = FreeCellDrag();
  for (int32_t i = 0; i < held.count; ++i) {
    DrawCardAlpha(held.cards[i], mouse.x + held.grabX, mouse.y + held.grabY + 30 * i, HELD_OPACITY);
  }
}

}  // namespace velva::game
