/*
 * Keeps two global lists of card flights. MovingCards run side by side; QueuedMoves wait and are
 * started one at a time by StartWaitingFlight, only when nothing runs. A flight's position is
 * TweenValueAt of start and target over its duration since startTime. DrawMovingCards only reads
 * that position. LandMovingCards ends each flight whose position equals its target: it writes that
 * position and the arrival state into the CardSlot and tells the optional callback. Adding a
 * flight marks its card STATE_MOVING at once.
 */
#include "game/animation/moving_cards.h"

#include "game/cards/card_maker.h"
#include "game/model/clock.h"

namespace velva::game {

std::vector<MovingCard> MovingCards;
std::vector<MovingCard> QueuedMoves;

// Builds only the record: the card's state is left alone, unlike MoveCardNow and QueueCardMove.
MovingCard NewFlight(CardSlot* card, int32_t startX, int32_t startY, int32_t targetX,
                     int32_t targetY, int32_t duration, int32_t arrivalState) {
  MovingCard flight;
  flight.startX = startX;
  flight.startY = startY;
  flight.targetX = targetX;
  flight.targetY = targetY;
  flight.startTime = NowMs();
  flight.duration = duration;
  flight.card = card;
  flight.arrivalState = arrivalState;
  return flight;
}

namespace {

// A null card is allowed; such a flight still runs, lands and reaches the `landed` callback, it
// just moves and draws nothing.
MovingCard MakeFlight(CardSlot* card, int32_t startX, int32_t startY, int32_t targetX,
                      int32_t targetY, int32_t duration, int32_t arrivalState) {
  MovingCard flight = NewFlight(card, startX, startY, targetX, targetY, duration, arrivalState);
  if (card) card->state = STATE_MOVING;
  return flight;
}

Point FlightPosition(const MovingCard& flight, int64_t now) {
  return {TweenValueAt(flight.startX, flight.targetX, flight.duration, flight.startTime, now),
          TweenValueAt(flight.startY, flight.targetY, flight.duration, flight.startTime, now)};
}

// A flight ends only when both tweened coordinates equal the target exactly, not when its time is
// up.
bool Arrived(const MovingCard& flight, Point at) {
  return at.x == flight.targetX && at.y == flight.targetY;
}

}  // namespace

void MoveCardNow(CardSlot* card, int32_t startX, int32_t startY, int32_t targetX, int32_t targetY,
                 int32_t duration, int32_t arrivalState) {
  MovingCards.push_back(MakeFlight(card, startX, startY, targetX, targetY, duration, arrivalState));
}

void QueueCardMove(CardSlot* card, int32_t startX, int32_t startY, int32_t targetX,
                   int32_t targetY, int32_t duration, int32_t arrivalState) {
  QueuedMoves.push_back(MakeFlight(card, startX, startY, targetX, targetY, duration, arrivalState));
}

void StartWaitingFlight() {
  if (!MovingCards.empty() || QueuedMoves.empty()) return;
  // The front is copied before the erase, and startTime is set again, so time spent waiting in the
  // queue does not count toward the flight.
  MovingCard next = QueuedMoves.front();
  QueuedMoves.erase(QueuedMoves.begin());
  next.startTime = NowMs();
  MovingCards.push_back(next);
}

void DrawMovingCards() {
  const int64_t now = NowMs();
  for (const MovingCard& flight : MovingCards) {
    const Point at = FlightPosition(flight, now);
    if (!flight.card || Arrived(flight, at)) continue;
    if (flight.card->faceDown)
      DrawCardBack(at.x, at.y, 0);
    else
      DrawCard(flight.card->card, at.x, at.y, 0);
  }
}

void LandMovingCards(FlightLanded landed) {
  const int64_t now = NowMs();
  // `landed` runs inside erase_if, so it must not add to or clear MovingCards. A flight still on
  // its way puts its card back to STATE_MOVING on every call.
  std::erase_if(MovingCards, [now, landed](const MovingCard& flight) {
    const Point at = FlightPosition(flight, now);
    CardSlot* card = flight.card;
    if (!Arrived(flight, at)) {
      if (card) card->state = STATE_MOVING;
      return false;
    }
    if (card) {
      card->state = flight.arrivalState;
      card->x = at.x;
      card->y = at.y;
    }
    if (landed) landed(flight);
    return true;
  });
}

// The CardSlot states are left as they are, so a card that was queued stays STATE_MOVING.
void ClearMovingCards() {
  MovingCards.clear();
  QueuedMoves.clear();
}

}  // namespace velva::game
