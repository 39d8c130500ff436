/*
 * Keeps one Pyramid HiLo game's counters beside the shared pyramidTable and applies the rules to
 * both. A deal resets the counters and queues the pyramid's flights. HiLoInput turns released
 * clicks into fitting removals, joker removals or stock turns, each moving a card onto the waste.
 * When every flight has landed, SettleHiLoFlights recomputes which pyramid cards are free and
 * turns the newly freed ones up.
 */
#include "game/games/pyramid_hilo/pyramid_hilo_rules.h"

#include <algorithm>

#include "game/animation/moving_cards.h"
#include "game/animation/turning_card.h"
#include "game/cards/point_sprites.h"
#include "game/games/pyramid/pyramid_table.h"
#include "game/model/collisions.h"
#include "game/model/deck.h"
#include "game/model/message.h"

namespace velva::game {

namespace {

constexpr Point APEX{364, 120};
constexpr Point STOCK{120, 40};
constexpr Point WASTE{200, 40};
constexpr int32_t DEAL_FLIGHT_MS = 50;
constexpr int32_t PLACE_WASTE = 0;
constexpr int32_t PLACE_PYRAMID = 2;
constexpr int32_t PLACE_GONE = 4;

PyramidTable& table = pyramidTable;

int32_t jokers = HILO_JOKERS;
int32_t streak = 0;
// Mouse button states from the previous HiLoInput, so a click counts on the frame it is released.
int32_t leftWasDown = 0;
int32_t rightWasDown = 0;
size_t previousFlights = 0;
bool winAnnounced = false;

void SetPositions() {
  table.apex = APEX;
  table.pilePosition = STOCK;
  table.stockPosition = STOCK;
  table.wastePosition = WASTE;
}

// The pyramid cards fly face down from the stock one after another.
void DealPyramid(const GameState& state) {
  LayOutPyramidDeal(state, STOCK);
  for (int32_t k = 0; k < table.pyramidCount; ++k) {
    CardSlot& slot = table.pyramid[k];
    slot.place = PLACE_PYRAMID;
    slot.faceDown = 1;
    QueueCardMove(&slot, STOCK.x, STOCK.y, slot.x, slot.y, DEAL_FLIGHT_MS, STATE_LYING);
  }
}

void DealFromDeck(GameState& state) {
  ResetPyramidTable();
  SetPositions();
  streak = 0;
  jokers = HILO_JOKERS;
  leftWasDown = rightWasDown = 0;
  previousFlights = 0;
  winAnnounced = false;
  DealPyramid(state);
  MovingCards.clear();
  HiLoTurnStock();
  // Every pyramid slot counts as left until HiLoCheckWin recounts them.
  table.cardsLeft = table.pyramidCount;
}

const CardSlot* WasteTop() { return table.wasteCount > 0 ? &table.waste[table.wasteCount - 1] : nullptr; }

// The card flies to the waste showing its back, while a copy on the waste
// already shows its face.
void TakeToWaste(CardSlot& card) {
  if (table.wasteCount >= PYRAMID_TABLE_SLOTS) return;
  FlyCard(&card, card.x, card.y, WASTE.x, WASTE.y, STATE_LYING);
  CardSlot& copy = table.waste[table.wasteCount++];
  copy = card;
  copy.place = PLACE_WASTE;
  copy.x = WASTE.x;
  copy.y = WASTE.y;
  // Gone and moving at once, so DrawPyramid and HiLoUpdateFree skip it and HiLoCheckWin stops
  // counting it before its flight lands.
  card.place = PLACE_GONE;
  card.state = STATE_MOVING;
}

void HandleLeftClick(GameState& state) {
  if (CardSlot* card = PyramidCardAt(mouse)) {
    const CardSlot* top = WasteTop();
    // Without a waste card or a fitting rank the click does nothing, and the streak stays.
    if (!top || !HiLoFits(top->card, card->card)) return;
    // Priced before the streak grows: the first removal in a row gets 40, the second 50, the third
    // 60.
    const int32_t points = HiLoPointsForStreak(streak);
    const Point from{card->x, card->y};
    TakeToWaste(*card);
    SpawnPointSprite(from.x, from.y, points);
    table.score += points;
    ++streak;
    int32_t& highscore = state.statistic[HIGHSCORE];
    if (table.score > highscore) highscore = table.score;
  } else if (PointInCard(mouse, STOCK) && HiLoTurnStock()) {
    // Turning the stock ends the row; a click on an empty stock turns nothing and keeps the row.
    streak = 0;
  }
}

void HandleJoker() {
  // Jokers take the pointed card without a rank check, give no points and leave the streak as it
  // is.
  if (CardSlot* card = PyramidCardAt(mouse)) {
    TakeToWaste(*card);
    --jokers;
  }
}

}  // namespace

void HiLoNew(GameState& state) {
  PrepareShuffledDeck(state, "Pyramid HiLo");
  DealFromDeck(state);
}

bool HiLoNewWithDeck(GameState& state, const int32_t (&deck)[52]) {
  if (!PrepareGivenDeck(state, "Pyramid HiLo", deck)) return false;
  DealFromDeck(state);
  return true;
}

void HiLoInput(GameState& state) {
  if (leftWasDown && !mouseLeft) HandleLeftClick(state);
  if (rightWasDown && !mouseRight && jokers > 0) HandleJoker();
  HiLoCheckWin();
  leftWasDown = mouseLeft;
  rightWasDown = mouseRight;
}

bool HiLoFits(int32_t top, int32_t card) {
  const int32_t a = CardRank(top);
  const int32_t b = CardRank(card);
  if ((a == RANK_ACE && b == RANK_KING) || (a == RANK_KING && b == RANK_ACE)) return true;
  return a >= RANK_ACE && a <= RANK_KING && (b == a + 1 || b == a - 1);
}

bool HiLoTurnStock() {
  if (table.stockCount <= 0 || table.wasteCount >= PYRAMID_TABLE_SLOTS) return false;
  CardSlot& top = table.stock[table.stockCount - 1];
  // Not a flight: the stock card appears on the waste at once, and its stock slot is kept but
  // marked gone.
  CardSlot& copy = table.waste[table.wasteCount];
  copy = top;
  copy.x = WASTE.x;
  copy.y = WASTE.y;
  top.place = PLACE_GONE;
  copy.place = PLACE_WASTE;
  --table.stockCount;
  ++table.wasteCount;
  return true;
}

void HiLoUpdateFree() {
  // aux keeps each card's state from before this pass, so the pass can tell which cards become
  // free now.
  for (int32_t i = 0; i < table.pyramidCount; ++i) table.pyramid[i].aux = table.pyramid[i].state;
  for (int32_t i = 0; i < table.pyramidCount; ++i) {
    CardSlot& card = table.pyramid[i];
    // A card that is still turning keeps its turn; only lying and free cards are re-judged.
    if (card.place != PLACE_PYRAMID || card.state == STATE_REMOVED || card.state == STATE_MOVING) {
      continue;
    }
    card.state = PyramidCardCovered(i) ? STATE_LYING : STATE_FREE;
  }
  for (int32_t i = 0; i < table.pyramidCount; ++i) {
    CardSlot& card = table.pyramid[i];
    // Only newly freed cards start turning; cards that were already free are left as they are.
    if (card.state == STATE_FREE && card.aux != STATE_FREE) TurnCardUp(&card, STATE_FREE);
  }
}

void HiLoCheckWin() {
  table.cardsLeft = static_cast<int32_t>(std::count_if(
      table.pyramid, table.pyramid + table.pyramidCount,
      [](const CardSlot& slot) { return slot.place == PLACE_PYRAMID; }));
  if (table.cardsLeft != 0 || winAnnounced) return;
  // Once per game: the count stays 0 until the next deal and this runs every frame.
  winAnnounced = true;
  ShowGameMessage("You Win !!", "Gratulation - Du hast es geschafft !!");
}

void SettleHiLoFlights() {
  const size_t flights = MovingCards.size() + QueuedMoves.size();
  // Runs only on the frame the flight count falls to 0, e.g. once the last dealt card has landed;
  // frames with flights still running skip it.
  if (flights == 0 && previousFlights > 0) HiLoUpdateFree();
  previousFlights = flights;
}

int32_t HiLoPointsForStreak(int32_t row) { return 40 + 10 * row; }
int32_t HiLoJokers() { return jokers; }
int32_t HiLoStreak() { return streak; }
bool HiLoWinAnnounced() { return winAnnounced; }
int32_t HiLoScore(const GameState&) { return table.score; }

}  // namespace velva::game
