/*
 * Runs the rules of Concentration. ConcentrationNew lays out pairs and resets the shared turn
 * state. ConcentrationInput turns a card when the mouse button is released. Once two cards are up
 * and no turn animation runs, ConcentrationCheckPair scores a match and flies it to the pile. The
 * file-level variables hold pointers into state.slot, so they must be reset on every new deal.
 */
#include "game/games/concentration/concentration_rules.h"

#include <algorithm>

#include "game/animation/moving_cards.h"
#include "game/animation/turning_card.h"
#include "game/cards/point_sprites.h"
#include "game/model/collisions.h"
#include "game/model/deck.h"

namespace velva::game {

namespace {

constexpr int32_t COLUMNS = 8;
constexpr int32_t GRID_LEFT = 184;
constexpr int32_t GRID_TOP = 24;

// The up to two cards turned this round; pointers into the current GameState's slots.
CardSlot* turnedCards[2] = {};
int32_t turnedCount = 0;
// The previous frame's mouseLeft, used to spot the release of the button.
int32_t leftBefore = 0;

void ForgetTurned() {
  turnedCards[0] = turnedCards[1] = nullptr;
  turnedCount = 0;
}

// Two cards that were not taken as a pair go back face down, each worth a point less.
void TurnBothBack() {
  for (CardSlot* card : turnedCards) {
    // A card loses a point each time it goes back, never falling below CONCENTRATION_LOWEST_VALUE.
    card->aux = std::max(card->aux - 1, CONCENTRATION_LOWEST_VALUE);
    card->selected = 0;
    TurnCardDown(card, STATE_FREE);
  }
  ForgetTurned();
}

void ClickCard(CardSlot& card) {
  // Cards turning over or flying are out of reach until they settle; an empty
  // place left by the placement has nothing to turn.
  if (card.state == STATE_LYING || card.state == STATE_MOVING || card.card == -1) return;
  // With two cards up, a click only turns them back; the clicked card is not turned in the same
  // click.
  if (turnedCount == 2) {
    TurnBothBack();
  } else if (card.selected == 0) {
    card.selected = 1;
    turnedCards[turnedCount++] = &card;
    TurnCardUp(&card, STATE_FREE);
  }
}

// A turn still running from the last deal would show a card of the new one.
void DropTurnsOnTheTable(GameState& state) {
  const CardSlot* first = state.slot;
  const CardSlot* end = state.slot + CONCENTRATION_PLACES;
  std::erase_if(TurningCards, [&](const TurningCard& turn) {
    return turn.card >= first && turn.card < end;
  });
}

void ScoreCard(GameState& state, CardSlot& card) {
  state.concentrationScore += card.aux;
  SpawnPointSprite(card.x, card.y, card.aux);
}

}  // namespace

Point ConcentrationPlacePosition(int32_t place) {
  // Place 13 lies in column 5 and row 1, so it sits at (184 + 5 * CARD_WIDTH, 24 + CARD_HEIGHT).
  return Point{GRID_LEFT + CARD_WIDTH * (place % COLUMNS),
               GRID_TOP + CARD_HEIGHT * (place / COLUMNS)};
}

void PlacePairs(const int32_t* deck, int32_t count, const std::function<int32_t(int32_t)>& random,
                int32_t (&places)[CONCENTRATION_PLACES]) {
  std::fill(std::begin(places), std::end(places), -1);
  int32_t filled = 0;
  // Each deck card gets a limited number of tries at two distinct free places; a card that finds
  // none is skipped. Places never filled stay -1, which ClickCard ignores.
  for (int32_t i = 0; i < count && filled < CONCENTRATION_PLACES; ++i) {
    for (int32_t attempt = 0; attempt < CONCENTRATION_PLACE_TRIES; ++attempt) {
      const int32_t a = random(CONCENTRATION_PLACES - 1);
      const int32_t b = random(CONCENTRATION_PLACES - 1);
      if (a == b || places[a] != -1 || places[b] != -1) continue;
      places[a] = places[b] = deck[i];
      filled += 2;
      break;
    }
  }
}

void ConcentrationNew(GameState& state) {
  // The old turned pointers and running turns are dropped before the slots are overwritten.
  ForgetTurned();
  DropTurnsOnTheTable(state);
  state.concentrationScore = 0;
  state.decks = 1;
  state.name = "Concentration";
  ShuffleDeck(state);
  int32_t places[CONCENTRATION_PLACES];
  PlacePairs(state.deck, 52, RandomUpTo, places);
  for (int32_t k = 0; k < CONCENTRATION_PLACES; ++k) {
    CardSlot& slot = state.slot[k];
    const Point at = ConcentrationPlacePosition(k);
    slot = CardSlot{};
    slot.card = places[k];
    slot.x = at.x;
    slot.y = at.y;
    slot.state = STATE_FREE;
    slot.selected = 0;
    slot.faceDown = 1;
    slot.aux = CONCENTRATION_START_VALUE;
  }
  state.slotCount = CONCENTRATION_PLACES;
}

int32_t ConcentrationCardAt(const GameState& state, Point p) {
  const int32_t count = std::clamp(state.slotCount, 0, MAX_SLOTS);
  for (int32_t k = 0; k < count; ++k) {
    if (PointInCard(p, Point{state.slot[k].x, state.slot[k].y})) return k;
  }
  return -1;
}

void ConcentrationInput(GameState& state) {
  // A card is clicked on release: the button was down last frame and is up now.
  if (leftBefore && !mouseLeft) {
    const int32_t k = ConcentrationCardAt(state, mouse);
    if (k >= 0) ClickCard(state.slot[k]);
  }
  // The pair is checked only after both turn animations have finished.
  if (turnedCount == 2 && TurningCards.empty()) ConcentrationCheckPair(state);
  leftBefore = mouseLeft;
}

void ConcentrationCheckPair(GameState& state) {
  // A pair that does not match stays face up until the next click turns it back.
  if (turnedCount != 2 || turnedCards[0]->card != turnedCards[1]->card) return;
  for (CardSlot* card : turnedCards) ScoreCard(state, *card);
  for (CardSlot* card : turnedCards) {
    card->faceDown = 0;
    // STATE_LYING makes the matched cards unclickable while they fly and afterwards.
    MoveCardNow(card, card->x, card->y, CONCENTRATION_PILE.x, CONCENTRATION_PILE.y,
                CONCENTRATION_FLIGHT_MS, STATE_LYING);
  }
  ForgetTurned();
  int32_t& highscore = state.statistic[HIGHSCORE];
  highscore = std::max(highscore, state.concentrationScore);
}

int32_t ConcentrationTurnedCount() { return turnedCount; }

int32_t ConcentrationTurnedSlot(const GameState& state, int32_t i) {
  if (i < 0 || i >= turnedCount) return -1;
  // The slot index is the pointer's distance from the start of state.slot.
  return static_cast<int32_t>(turnedCards[i] - state.slot);
}

int32_t ConcentrationScore(const GameState& state) { return state.concentrationScore; }

}  // namespace velva::game
