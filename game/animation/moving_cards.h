// Card flights: a card flies in a straight line to a new place while the game
// goes on. Owns the lists of running and queued flights; the CardSlot records
// they point to belong to the games and must outlive the flight.
#pragma once

#include <cstdint>
#include <vector>

#include "game/animation/tween.h"
#include "game/model/definitions.h"

namespace velva::game {

struct MovingCard {
  int32_t startX = 0, startY = 0;    // surface pixels, top-left of the card
  int32_t targetX = 0, targetY = 0;
  int64_t startTime = 0;             // NowMs() when the flight began
  int32_t duration = 1;              // ms, > 0
  CardSlot* card = nullptr;          // not owned
  int32_t arrivalState = STATE_LYING;
};

// Flights running now (side by side) and flights waiting (one after another,
// only while nothing runs), both in the order they were added.
extern std::vector<MovingCard> MovingCards;
extern std::vector<MovingCard> QueuedMoves;

// A flight record starting now; it changes nothing until added to a list.
MovingCard NewFlight(CardSlot* card, int32_t startX, int32_t startY, int32_t targetX,
                     int32_t targetY, int32_t duration, int32_t arrivalState);

// Starts a flight at once; the card's state becomes STATE_MOVING.
void MoveCardNow(CardSlot* card, int32_t startX, int32_t startY, int32_t targetX, int32_t targetY,
                 int32_t duration, int32_t arrivalState);

// Queues a flight; the card's state becomes STATE_MOVING at once, so it is
// hidden until its flight starts. The start time is set when it really starts.
void QueueCardMove(CardSlot* card, int32_t startX, int32_t startY, int32_t targetX,
                   int32_t targetY, int32_t duration, int32_t arrivalState);

// A frame of flights comes in three steps, so that drawing changes nothing and
// a card shows on its new place from the frame after the one its flight ended in.
//
// Before drawing: when no flight runs, the first queued one starts now.
void StartWaitingFlight();
// Inside the 3D scene, after the table: draws every flying card where its
// flight has brought it by now (its back when the card lies face down); a
// flight that has reached its place is not drawn. Changes nothing.
void DrawMovingCards();
// After drawing: every flight that has reached its place ends, in list order:
// its card takes the target position and the arrival state, and `landed` (may
// be null) is told of the flight. The cards still on their way are STATE_MOVING.
using FlightLanded = void (*)(const MovingCard& flight);
void LandMovingCards(FlightLanded landed = nullptr);

// Empties the running and the queued flights (a game change); the cards keep
// whatever state they had.
void ClearMovingCards();

}  // namespace velva::game
