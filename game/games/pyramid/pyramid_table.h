// The playing area both pyramid games share: the 28-card pyramid, stock, waste
// and removed pile, and the operations on it that both games use (flights of
// 200 ms, which pyramid card is under the pointer, which cards are free).
#pragma once

#include <cstdint>

#include "game/model/definitions.h"

namespace velva::gfx {
class Sprite;
}

namespace velva::game {

constexpr int32_t PYRAMID_TABLE_SLOTS = 66;   // records per pile
constexpr int32_t PYRAMID_CARDS = 28;         // seven rows
constexpr int32_t PYRAMID_ROWS = 7;
constexpr int32_t PYRAMID_SELECTION_SLOTS = 20;
constexpr int32_t PYRAMID_FLIGHT_MS = 200;

struct PyramidTable {
  CardSlot pyramid[PYRAMID_TABLE_SLOTS] = {};  // 0 at the apex, row by row, left to right
  int32_t pyramidCount = 0;
  CardSlot stock[PYRAMID_TABLE_SLOTS] = {};    // stock[stockCount - 1] is the top
  int32_t stockCount = 0;
  CardSlot waste[PYRAMID_TABLE_SLOTS] = {};    // waste[wasteCount - 1] is the top
  int32_t wasteCount = 0;
  CardSlot removed[PYRAMID_TABLE_SLOTS] = {};  // copies of cards that left, in order of arrival
  int32_t removedCount = 0;
  CardSlot* selection[PYRAMID_SELECTION_SLOTS] = {};  // not owned: points into the piles above
  int32_t selectionCount = 0;
  int32_t selectionSum = 0;
  Point apex;            // top-left of pyramid card 0
  Point pilePosition;    // face-down pile
  Point stockPosition;   // face-up stock top (Pyramid 13) / deal origin (HiLo)
  Point wastePosition;
  Point removedPosition;
  gfx::Sprite* scorePanel = nullptr;  // made once, kept for the program's life
  int32_t score = 0;
  int32_t cardsLeft = 0;              // pyramid cards still in place (HiLo)
};

// The one table; whichever pyramid game runs owns its contents.
extern PyramidTable pyramidTable;

// Clears every pile, the selection, positions, score and counts; keeps the
// score panel sprite. Also drops card flights and turns that point into the
// table, so nothing of an earlier game writes into a new deal.
void ResetPyramidTable();

// Prepares a one-deck game named `name`: a fresh shuffle, or, for a set-up
// table, the given 52 codes (false, and nothing changed, when one is not 0..51).
void PrepareShuffledDeck(GameState& state, const char* name);
bool PrepareGivenDeck(GameState& state, const char* name, const int32_t (&deck)[52]);

// Lays out a one-deck deal: deck[0..27] on the pyramid places row by row,
// deck[28..51] lying on the stock at `stock`, and sets both counts. How the
// pyramid cards get there (flights, faces) is the game's.
void LayOutPyramidDeal(const GameState& state, Point stock);

// Top-left corner of card `column` (1..row) of `row` (1..7): rows 48 px apart,
// cards 76 px apart, each row starting 37 px further left than the one above.
Point PyramidCardPosition(int32_t row, int32_t column);

// The first pyramid card (index order) in state STATE_FREE that the pointer
// hits, or nullptr.
CardSlot* PyramidCardAt(Point pointer);

// Starts a 200 ms flight of `card` (not owned; must stay alive) at once. The
// card's state is left as it is; the flight writes position and arrivalState
// when it lands.
void FlyCard(CardSlot* card, int32_t startX, int32_t startY, int32_t targetX, int32_t targetY,
             int32_t arrivalState);

// Recomputes free (1) and covered (2) for the pyramid cards that are lying or
// free: a card is covered while a later card that is neither flying nor
// removed overlaps it. Cards that fly, turn or are gone keep their state.
void UpdateFreeCards();

// Whether the card is free: no later pyramid card that still lies on the table
// (not flying, not removed) overlaps it.
bool PyramidCardCovered(int32_t index);

}  // namespace velva::game
