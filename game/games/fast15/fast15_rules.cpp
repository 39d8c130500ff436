/*
 * Holds Fast 15's single table and its rules. A deal fills the 16 grid places and the stock and
 * queues each grid card's flight. Fast15Input toggles the clicked card, and Fast15Evaluate scores
 * a valid selection, empties its places and refills each from the stock top. The table and the
 * click flag are file-level globals, so one game runs at a time.
 */
#include "game/games/fast15/fast15_rules.h"

#include <algorithm>

#include "game/animation/moving_cards.h"
#include "game/cards/point_sprites.h"
#include "game/model/collisions.h"
#include "game/model/deck.h"

namespace velva::game {

Fast15Table fast15Table;

namespace {

constexpr int32_t GRID_COLUMNS = 4;
constexpr int32_t COLUMN_STEP = 77;
constexpr int32_t ROW_STEP = 101;
constexpr int32_t TARGET_SUM = 15;
constexpr int32_t HIGHEST_LOW_RANK = 9;  // tens and court cards never join a sum

// Left button state in the previous frame; a click counts on the frame the button is released.
int32_t leftBefore = 0;

void LayOut(GameState& state, const int32_t* deck) {
  Fast15Table& t = fast15Table;
  state.name = "Fast15";
  ClearMovingCards();
  t = Fast15Table{};
  for (int32_t k = 0; k < FAST15_GRID; ++k) {
    CardSlot& slot = t.grid[k];
    const Point at = Fast15PlacePosition(k);
    slot.x = at.x;
    slot.y = at.y;
    slot.card = deck[k];
    // Each grid card already holds its final place but is queued to fly there from the origin.
    QueueCardMove(&slot, FAST15_FLIGHT_ORIGIN.x, FAST15_FLIGHT_ORIGIN.y, at.x, at.y,
                  FAST15_DEAL_MS, STATE_FREE);
  }
  t.gridCount = FAST15_GRID;
  for (int32_t i = 0; i < FAST15_STOCK; ++i) t.stock[i].card = deck[FAST15_GRID + i];
  t.stockCount = FAST15_STOCK;
  // Clears the stock state and the selection flags for every row of both arrays, not just the used
  // ones, so no selection survives from the last game.
  for (int32_t i = 0; i < MAX_STACK_ROWS; ++i) {
    t.stock[i].state = STATE_LYING;
    t.stock[i].selected = 0;
    t.grid[i].selected = 0;
  }
  t.score = 0;
}

bool IsHigh(int32_t card) { return CardRank(card) > HIGHEST_LOW_RANK; }

// Four high cards of one rank, e.g. four queens; any other count, or a low first card, fails at
// once.
bool IsSetOfFour(const int32_t* cards, int32_t count) {
  if (count != 4 || !IsHigh(cards[0])) return false;
  return std::all_of(cards, cards + count,
                     [&](int32_t c) { return CardRank(c) == CardRank(cards[0]); });
}

// Puts the top stock card into the emptied place and queues its flight there.
void Refill(CardSlot& slot) {
  Fast15Table& t = fast15Table;
  if (t.stockCount <= 0) return;
  CardSlot& top = t.stock[t.stockCount - 1];
  top.x = slot.x;
  top.y = slot.y;
  // The stock card, carrying the emptied place's coordinates, is copied whole into the grid slot,
  // so the slot takes its card, state and selection flag.
  slot = top;
  QueueCardMove(&slot, FAST15_FLIGHT_ORIGIN.x, FAST15_FLIGHT_ORIGIN.y, slot.x, slot.y,
                FAST15_REFILL_MS, STATE_FREE);
  --t.stockCount;
}

}  // namespace

Point Fast15PlacePosition(int32_t place) {
  // Row-major over 4 columns: place 5 is column 1, row 1, at (200 + 77, 20 + 101) = (277, 121).
  return Point{FAST15_GRID_ORIGIN.x + COLUMN_STEP * (place % GRID_COLUMNS),
               FAST15_GRID_ORIGIN.y + ROW_STEP * (place / GRID_COLUMNS)};
}

void Fast15Deal(GameState& state) {
  state.decks = 1;
  ShuffleDeck(state);
  LayOut(state, state.deck);
}

bool Fast15DealDeck(GameState& state, const int32_t (&deck)[52]) {
  bool seen[52] = {};
  for (int32_t card : deck) {
    if (card < 0 || card > 51 || seen[card]) return false;
    seen[card] = true;
  }
  state.decks = 1;
  std::copy(deck, deck + 52, state.deck);
  LayOut(state, deck);
  return true;
}

int32_t Fast15CardAt(Point p) {
  for (int32_t k = 0; k < FAST15_GRID; ++k) {
    const CardSlot& slot = fast15Table.grid[k];
    if (PointInCard(p, Point{slot.x, slot.y})) return k;
  }
  return -1;
}

int32_t Fast15SelectionPoints(const int32_t* cards, int32_t count) {
  int32_t sum = 0;
  bool high = false;
  for (int32_t i = 0; i < count; ++i) {
    sum += CardRank(cards[i]);
    high = high || IsHigh(cards[i]);
  }
  // Any high card spoils a sum; e.g. 7 and 8 give 2 * 2 * 10 = 40, and three cards adding up to 15
  // give 90. An empty selection scores 0, so it never reaches the division in Fast15Evaluate.
  if (count > 0 && sum == TARGET_SUM && !high) return count * count * 10;
  if (IsSetOfFour(cards, count)) return FAST15_SET_POINTS;
  return 0;
}

void Fast15Evaluate(GameState& state) {
  Fast15Table& t = fast15Table;
  int32_t cards[FAST15_GRID];
  int32_t n = 0;
  for (int32_t k = 0; k < FAST15_GRID; ++k) {
    if (t.grid[k].card != -1 && t.grid[k].selected) cards[n++] = t.grid[k].card;
  }
  const int32_t points = Fast15SelectionPoints(cards, n);
  if (points == 0) return;
  // Points are split evenly over the removed cards: 90 for three cards makes 30 each, and the
  // set's 120 over four cards also makes 30 each.
  const int32_t perCard = points / n;
  for (int32_t k = 0; k < FAST15_GRID; ++k) {
    CardSlot& slot = t.grid[k];
    if (slot.card == -1 || !slot.selected) continue;
    const Point at{slot.x, slot.y};
    // The card is cleared before Refill, so an empty stock leaves the place at -1.
    slot.card = -1;
    Refill(slot);
    SpawnPointSprite(at.x, at.y, perCard);
    t.score += perCard;
  }
  // The highscore statistic only ever rises, following the running score as it grows.
  int32_t& highscore = state.statistic[HIGHSCORE];
  highscore = std::max(highscore, t.score);
}

void Fast15Input(GameState& state) {
  // Acts on the release edge: the button was pressed last frame and is up now.
  if (leftBefore && !mouseLeft) {
    const int32_t place = Fast15CardAt(mouse);
    if (place >= 0) {
      CardSlot& slot = fast15Table.grid[place];
      slot.selected = slot.selected ? 0 : 1;
      Fast15Evaluate(state);
    }
  }
  leftBefore = mouseLeft;
}

int32_t Fast15Score(const GameState&) { return fast15Table.score; }

}  // namespace velva::game
