// Concentration's rules: twenty pairs placed at random into forty places of
// GameState.slot, two cards turned up at a time, values that fall with every
// failed look and matched pairs flying to the pile. No drawing here.
#pragma once

#include <cstdint>
#include <functional>

#include "game/model/definitions.h"

namespace velva::game {

constexpr int32_t CONCENTRATION_PLACES = 40;        // 8 columns x 5 rows
constexpr int32_t CONCENTRATION_START_VALUE = 10;   // a card's worth at the deal
constexpr int32_t CONCENTRATION_LOWEST_VALUE = 1;
constexpr int32_t CONCENTRATION_PLACE_TRIES = 10001;  // per card before it is left out
constexpr int32_t CONCENTRATION_FLIGHT_MS = 2000;
constexpr Point CONCENTRATION_PILE{10, 500};         // where matched cards land

// Top-left corner of place 0..39 (row-major, cards touching).
Point ConcentrationPlacePosition(int32_t place);

// Puts cards from `deck` (in order, `count` of them) twice each into `places`
// (-1 = empty). For every card up to CONCENTRATION_PLACE_TRIES draws of two
// places with `random(39)` (0..39 inclusive); a card with no success is
// skipped. Stops when every place is full or the deck is used up.
void PlacePairs(const int32_t* deck, int32_t count, const std::function<int32_t(int32_t)>& random,
                int32_t (&places)[CONCENTRATION_PLACES]);

// Names the game, shuffles one deck, places the pairs and lays out 40 cards
// face down with value 10; score and turned cards start again, and turns
// still running on the table's cards are dropped.
void ConcentrationNew(GameState& state);

// The first slot 0..slotCount-1 the point hits, whatever its state; -1 none.
int32_t ConcentrationCardAt(const GameState& state, Point p);

// One frame of play: a click turns a face-down card up, or with two cards
// showing turns both back (each losing a point of value, never below 1);
// two turned cards that have stopped turning are checked as a pair.
void ConcentrationInput(GameState& state);

// Two equal turned cards score their values and fly to the pile; two
// different ones stay up until the next click.
void ConcentrationCheckPair(GameState& state);

// Slots of the cards turned up and not yet resolved (0..2 of them).
int32_t ConcentrationTurnedCount();
int32_t ConcentrationTurnedSlot(const GameState& state, int32_t i);

// The score of the running game.
int32_t ConcentrationScore(const GameState& state);

}  // namespace velva::game
