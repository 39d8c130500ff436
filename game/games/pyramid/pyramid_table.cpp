/*
 * Holds the one pyramidTable and the steps both pyramid games share. These are clearing it between
 * games, taking a shuffled or given deck, laying the deal out, starting flights that point into
 * its slots, and working out which pyramid cards are free. Flights and turns keep raw pointers
 * into the table, which is why a reset also removes them.
 */
#include "game/games/pyramid/pyramid_table.h"

#include <algorithm>

#include "game/animation/moving_cards.h"
#include "game/animation/turning_card.h"
#include "game/model/clock.h"
#include "game/model/collisions.h"
#include "game/model/deck.h"

namespace velva::game {

PyramidTable pyramidTable;

namespace {

bool PointsIntoTable(const CardSlot* card) {
  // Byte-range test: true for any slot of any pile inside the table object.
  const auto* begin = reinterpret_cast<const char*>(&pyramidTable);
  const auto* at = reinterpret_cast<const char*>(card);
  return at >= begin && at < begin + sizeof(PyramidTable);
}

Point SlotPosition(const CardSlot& slot) { return Point{slot.x, slot.y}; }

}  // namespace

void ResetPyramidTable() {
  gfx::Sprite* panel = pyramidTable.scorePanel;
  pyramidTable = PyramidTable{};
  pyramidTable.scorePanel = panel;
  // Otherwise a flight or turn of the old game would land and write into a slot of the new deal.
  std::erase_if(TurningCards, [](const TurningCard& turn) { return PointsIntoTable(turn.card); });
  const auto intoTable = [](const MovingCard& flight) { return PointsIntoTable(flight.card); };
  std::erase_if(MovingCards, intoTable);
  std::erase_if(QueuedMoves, intoTable);
}

Point PyramidCardPosition(int32_t row, int32_t column) {
  // Example: row 2, column 1 gives (364 - 37, 168) = (327, 168); column 2 lies 76 px to the right,
  // at 403.
  return Point{364 - ((row - 1) * 74) / 2 + (column - 1) * 76, 120 + (row - 1) * 48};
}

CardSlot* PyramidCardAt(Point pointer) {
  for (int32_t i = 0; i < pyramidTable.pyramidCount; ++i) {
    CardSlot& slot = pyramidTable.pyramid[i];
    if (slot.state == STATE_FREE && PointInCard(pointer, SlotPosition(slot))) return &slot;
  }
  return nullptr;
}

void PrepareShuffledDeck(GameState& state, const char* name) {
  state.name = name;
  state.decks = 1;
  ShuffleDeck(state);
}

bool PrepareGivenDeck(GameState& state, const char* name, const int32_t (&deck)[52]) {
  // Every code must lie in 0..51, else the state is left untouched.
  if (std::any_of(deck, deck + 52, [](int32_t c) { return c < 0 || c > 51; })) return false;
  state.name = name;
  state.decks = 1;
  std::copy(deck, deck + 52, state.deck);
  return true;
}

void LayOutPyramidDeal(const GameState& state, Point stock) {
  int32_t k = 0;
  for (int32_t row = 1; row <= PYRAMID_ROWS; ++row) {
    for (int32_t column = 1; column <= row; ++column, ++k) {
      CardSlot& slot = pyramidTable.pyramid[k];
      const Point at = PyramidCardPosition(row, column);
      slot.x = at.x;
      slot.y = at.y;
      slot.card = state.deck[k];
    }
  }
  pyramidTable.pyramidCount = PYRAMID_CARDS;
  for (int32_t i = 0; i < 52 - PYRAMID_CARDS; ++i) {
    CardSlot& slot = pyramidTable.stock[i];
    slot.x = stock.x;
    slot.y = stock.y;
    // deck[51] ends in stock[23], the top.
    slot.card = state.deck[PYRAMID_CARDS + i];
    slot.state = STATE_LYING;
  }
  pyramidTable.stockCount = 52 - PYRAMID_CARDS;
}

void FlyCard(CardSlot* card, int32_t startX, int32_t startY, int32_t targetX, int32_t targetY,
             int32_t arrivalState) {
  MovingCards.push_back(
      NewFlight(card, startX, startY, targetX, targetY, PYRAMID_FLIGHT_MS, arrivalState));
}

bool PyramidCardCovered(int32_t index) {
  const CardSlot& card = pyramidTable.pyramid[index];
  // Only later slots can cover a card, as lower rows come later in index order; flying or removed
  // cards cover nothing.
  for (int32_t j = index + 1; j < pyramidTable.pyramidCount; ++j) {
    const CardSlot& other = pyramidTable.pyramid[j];
    if (other.state == STATE_MOVING || other.state == STATE_REMOVED) continue;
    if (CardsOverlap(SlotPosition(card), SlotPosition(other))) return true;
  }
  return false;
}

void UpdateFreeCards() {
  for (int32_t i = 0; i < pyramidTable.pyramidCount; ++i) {
    CardSlot& card = pyramidTable.pyramid[i];
    if (card.state == STATE_MOVING || card.state == STATE_REMOVED) continue;
    // Covered gives true, so a covered card goes LYING and an uncovered one FREE.
    card.state = PyramidCardCovered(i) ? STATE_LYING : STATE_FREE;
  }
}

}  // namespace velva::game
