// Fast 15's rules: the 4 x 4 grid and the stock that refills it, the selection
// that must add up to 15 (or be four equal high cards), scoring and the
// queued flights of dealt and refilled cards. No drawing here.
#pragma once

#include <cstdint>

#include "game/model/definitions.h"

namespace velva::game {

constexpr int32_t FAST15_GRID = 16;          // places in the grid
constexpr int32_t FAST15_STOCK = 36;         // stock cards after the deal
constexpr int32_t FAST15_DEAL_MS = 100;      // one dealt card's flight
constexpr int32_t FAST15_REFILL_MS = 200;    // one replacement card's flight
constexpr int32_t FAST15_SET_POINTS = 120;   // four equal tens or court cards
constexpr Point FAST15_GRID_ORIGIN{200, 20};
constexpr Point FAST15_STOCK_POSITION{20, 40};
constexpr Point FAST15_FLIGHT_ORIGIN{0, 0};  // dealt and refilled cards fly in from here

struct Fast15Table {
  CardSlot grid[MAX_STACK_ROWS];   // 0..15 used; card -1 = emptied and not refilled
  int32_t gridCount = 0;
  CardSlot stock[MAX_STACK_ROWS];  // 0..stockCount-1; the top card is the last
  int32_t stockCount = 0;
  int32_t score = 0;
  Point stockPosition = FAST15_STOCK_POSITION;
  Point gridOrigin = FAST15_GRID_ORIGIN;
};

// The one table of the game; lives for the whole run.
extern Fast15Table fast15Table;

// Top-left corner of grid place 0..15 (row-major, 77 x 101 px apart).
Point Fast15PlacePosition(int32_t place);

// Names the game, shuffles one deck and deals it: deck[0..15] into the grid,
// flying in one after another, deck[16..51] onto the stock (deck[51] on top).
void Fast15Deal(GameState& state);

// Deals the given order instead of a shuffle (tests, tools). False and nothing
// changed when the deck is not 52 distinct codes 0..51.
bool Fast15DealDeck(GameState& state, const int32_t (&deck)[52]);

// The first grid place whose card rectangle the point hits, whatever it holds;
// -1 when none.
int32_t Fast15CardAt(Point p);

// Points for a selection of `count` card codes: n * n * 10 for low cards adding
// up to 15, 120 for four tens, jacks, queens or kings; 0 when not valid.
int32_t Fast15SelectionPoints(const int32_t* cards, int32_t count);

// Scores and removes the selection when it is valid, refilling each emptied
// place from the top of the stock; an invalid selection stays as it is.
void Fast15Evaluate(GameState& state);

// One frame of play: a left click (released this frame) toggles the card under
// the pointer and evaluates the selection.
void Fast15Input(GameState& state);

// Points of the running game.
int32_t Fast15Score(const GameState& state);

}  // namespace velva::game
