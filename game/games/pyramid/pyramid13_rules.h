// Pyramid 13's rules on the shared pyramid table: the deal, the selection that
// must add up to 13, turning the stock, scoring and the flights to the removed
// pile. No drawing here; the view reads the table.
#pragma once

#include <cstdint>

#include "game/games/pyramid/pyramid_table.h"
#include "game/model/definitions.h"

namespace velva::game {

// Names the game, shuffles one deck and deals it: 28 pyramid cards flying in
// from the stock place, 24 stock cards with deck[51] on top. Resets score,
// selection and the removed pile; the bottom row is free at once.
void PyramidDeal(GameState& state);

// Deals the given deck order (deck[0..51]) instead of a shuffle; for tests and
// tools that need a known layout. False when the deck is not 52 valid codes.
bool PyramidDealDeck(GameState& state, const int32_t (&deck)[52]);

// One frame of input: clicks count when the left button is released.
void PyramidInput(GameState& state);

// Rebuilds the selection from the selected flags (pyramid, stock, waste) and
// removes it when the values add up to 13, scoring n * n * 10 for n cards.
void EvaluateSelection(GameState& state);

// Drops every selected flag and the selection list; the shown sum stays.
void ClearSelection();

// Moves the face-up stock top onto the waste. False (nothing changes) while the
// stock holds fewer than two cards.
bool TurnPyramidStock();

// Top-left corner where removed card number `index` lies: columns of 13 cards
// 20 px apart, columns 40 px apart.
Point RemovedPilePosition(int32_t index);

// Before each frame is drawn: when the last flight has landed since the
// previous frame, the free cards are recomputed.
void SettleLandedFlights();

// After each frame is drawn: flights that have reached their place land (see
// LandMovingCards); a card that arrives removed joins the removed pile.
void LandPyramidFlights();

// The score of the running game (points).
int32_t PyramidScore(const GameState& state);

}  // namespace velva::game
