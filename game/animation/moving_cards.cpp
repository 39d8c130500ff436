#include "game/animation/moving_cards.h"

#include "game/cards/card_maker.h"
#include "game/model/clock.h"

namespace velva::game {

std::vector<MovingCard> MovingCards;
std::vector<MovingCard> QueuedMoves;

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

MovingCard MakeFlight(CardSlot* card, int32_t startX, int32_t startY, int32_t targetX,
                      int32_t targetY, int32_t duration, int32_t arrivalState) {
  MovingCard flight = NewFlight(card, startX, startY, targetX, targetY, duration, arrivalState);
  if (card) card->state = STATE_MOVING;
  return flight;
}

// Moves one flight; true when it has arrived (and the card holds its new place).
bool StepFlight(const MovingCard& flight, int64_t now) {
  const int32_t x = TweenValueAt(flight.startX, flight.targetX, flight.duration, flight.startTime, now);
  const int32_t y = TweenValueAt(flight.startY, flight.targetY, flight.duration, flight.startTime, now);
  CardSlot* card = flight.card;
  if (x == flight.targetX && y == flight.targetY) {
    if (card) {
      card->state = flight.arrivalState;
      card->x = x;
      card->y = y;
    }
    return true;
  }
  if (!card) return false;
  card->state = STATE_MOVING;
  if (card->faceDown)
    DrawCardBack(x, y, 0);
  else
    DrawCard(card->card, x, y, 0);
  return false;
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

void UpdateMovingCards() {
  const int64_t now = NowMs();
  if (MovingCards.empty() && !QueuedMoves.empty()) {
    MovingCard next = QueuedMoves.front();
    QueuedMoves.erase(QueuedMoves.begin());
    next.startTime = now;
    MovingCards.push_back(next);
  }
  for (size_t i = 0; i < MovingCards.size();) {
    if (StepFlight(MovingCards[i], now))
      MovingCards.erase(MovingCards.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
}

void ClearMovingCards() {
  MovingCards.clear();
  QueuedMoves.clear();
}

}  // namespace velva::game
