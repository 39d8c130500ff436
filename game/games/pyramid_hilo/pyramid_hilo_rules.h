// Pyramid HiLo's rules on the shared pyramid table: free cards go onto the
// waste when their rank is one above or below its top (ace and king are
// neighbours), two jokers take any free card, and a row of removals without
// turning the stock scores more each time. No drawing here.
#pragma once

#include <cstdint>
#include <string>

#include "game/model/definitions.h"

namespace velva::game {

constexpr int32_t HILO_JOKERS = 2;

// Names the game, shuffles one deck and deals: 28 face-down pyramid cards queued
// to fly in one after another (50 ms each), 23 cards left in the stock and one
// turned onto the waste. Resets score, streak, jokers and the win message.
void HiLoNew(GameState& state);

// The same with a given deck order (deck[0..51]). False (nothing dealt) when
// the deck is not 52 valid codes.
bool HiLoNewWithDeck(GameState& state, const int32_t (&deck)[52]);

// One frame of input (clicks count on release), then the win check.
void HiLoInput(GameState& state);

// Whether `card` may go onto `top`: ranks one apart, ace and king neighbours.
bool HiLoFits(int32_t top, int32_t card);

// Turns the stock top onto the waste; false when the stock is empty.
bool HiLoTurnStock();

// Recomputes free and covered pyramid cards; every card that has just become
// free starts turning face up.
void HiLoUpdateFree();

// Recounts the pyramid cards and announces a cleared pyramid once per game.
void HiLoCheckWin();

// Before each frame is drawn: when the last flight has landed since the
// previous frame, the free cards are recomputed.
void SettleHiLoFlights();

// Points for the next fitting removal: 40, 50, 60, ... along the row.
int32_t HiLoPointsForStreak(int32_t streak);

int32_t HiLoJokers();
int32_t HiLoStreak();
bool HiLoWinAnnounced();
int32_t HiLoScore(const GameState& state);

}  // namespace velva::game
