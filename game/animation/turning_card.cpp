/*
 * Keeps the global list of card half turns about the vertical axis, with angles in thousandths of
 * a degree. TurnCardUp goes from 180000 to 0 and TurnCardDown from 0 to 180000. StepTurningCards
 * moves each turn by one step of 4000 once enough time has passed, and keeps its card
 * STATE_MOVING. When the target is reached it sets the arrival state and drops the turn.
 * DrawTurningCards draws face and back at the current angle and changes nothing.
 */
#include "game/animation/turning_card.h"

#include "game/cards/card_maker.h"
#include "game/model/clock.h"

namespace velva::game {

std::vector<TurningCard> TurningCards;

namespace {

// 180000 / 4000 = 45 steps. With stepInterval 2, StepTurn takes at most one step per call and
// needs at least 3 ms between steps, so a turn lasts at least about 135 ms.
constexpr int32_t kStep = 4000;  // thousandths of a degree: 45 steps per half turn

void StartTurn(CardSlot* card, int32_t arrivalState, int32_t from, int32_t to, int32_t step) {
  TurningCard turn;
  turn.angle = from;
  turn.targetAngle = to;
  turn.lastStep = NowMs();
  turn.stepInterval = 2;
  turn.card = card;
  turn.arrivalState = arrivalState;
  turn.step = step;
  TurningCards.push_back(turn);
}

// Draws face and back turned by `degrees` about the vertical axis; the renderer
// culls whichever side faces away.
void DrawTurn(const CardSlot& card, float degrees) {
  const float cx = static_cast<float>(card.x + CARD_WIDTH / 2);
  const float cy = static_cast<float>(card.y + CARD_HEIGHT / 2);
  // A card value outside 0..CARD_BACK-1 gets no face sprite.
  SuperSprite3D* face = (card.card >= 0 && card.card < CARD_BACK) ? CardSuperSprite[card.card] : nullptr;
  SuperSprite3D* back = CardSuperSprite[CARD_BACK];
  SuperSprite3DRotate(face, 0.0f, degrees, 0.0f);
  SuperSprite3DPosition(face, cx, cy, static_cast<float>(CARD_DEPTH));
  // The back is turned a further 180 degrees so that it always faces away from the face.
  SuperSprite3DRotate(back, 0.0f, degrees + 180.0f, 0.0f);
  SuperSprite3DPosition(back, cx, cy, static_cast<float>(CARD_DEPTH));
  SuperSprite3DDisplay(face, 255);
  SuperSprite3DDisplay(back, 255);
}

// Takes one step when enough time has passed; true when the turn is complete.
bool StepTurn(TurningCard& turn, int64_t now) {
  // The test is strict: with lastStep 100 and interval 2, the first step comes at 103.
  if (now <= turn.lastStep + turn.stepInterval) return false;
  turn.lastStep = now;
  turn.angle += turn.step;
  // The step's sign gives the direction. Turning up, 180000 - 45 * 4000 = 0 meets `<=` on the 45th
  // step.
  return turn.step > 0 ? turn.angle >= turn.targetAngle : turn.angle <= turn.targetAngle;
}

}  // namespace

void TurnCardUp(CardSlot* card, int32_t arrivalState) {
  StartTurn(card, arrivalState, 180000, 0, -kStep);
}

void TurnCardDown(CardSlot* card, int32_t arrivalState) {
  StartTurn(card, arrivalState, 0, 180000, kStep);
}

void DrawTurningCards() {
  for (const TurningCard& turn : TurningCards) {
    if (turn.card) DrawTurn(*turn.card, static_cast<float>(turn.angle) / 1000.0f);
  }
}

void StepTurningCards() {
  const int64_t now = NowMs();
  for (size_t i = 0; i < TurningCards.size();) {
    TurningCard& turn = TurningCards[i];
    // This is set on every call, even when no step is taken, so the card stays hidden from normal
    // drawing for the whole turn.
    if (turn.card) turn.card->state = STATE_MOVING;
    if (!StepTurn(turn, now)) {
      ++i;
      continue;
    }
    if (turn.card) turn.card->state = turn.arrivalState;
    // i is not advanced after the erase, because the next turn has shifted into place i.
    TurningCards.erase(TurningCards.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// The cards keep whatever state they had, so a card that was turning stays STATE_MOVING.
void ClearTurningCards() { TurningCards.clear(); }

}  // namespace velva::game
