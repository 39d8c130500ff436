/*
 * Runs a Pyramid 13 game on the shared pyramidTable. A deal lays the deck out and flies the
 * pyramid in, and left-button releases toggle selected flags. Each toggle re-evaluates the
 * selection: it is removed when its ranks add up to 13 and dropped when they pass 13. Removed
 * cards fly to the removed pile and join it only when they land. The free cards are recomputed at
 * each removal and again once every flight has landed; each deal resets leftWasDown and
 * previousFlights.
 */
#include "game/games/pyramid/pyramid13_rules.h"

#include <algorithm>

#include "game/animation/moving_cards.h"
#include "game/cards/point_sprites.h"
#include "game/model/collisions.h"
#include "game/model/deck.h"

namespace velva::game {

namespace {

constexpr Point APEX{364, 120};
constexpr Point PILE{120, 40};
constexpr Point STOCK{200, 40};
constexpr Point WASTE{520, 40};
constexpr Point REMOVED{2, 300};
constexpr int32_t TARGET_SUM = 13;
constexpr int32_t REMOVED_COLUMN_CARDS = 13;

int32_t leftWasDown = 0;        // left button in the previous frame
size_t previousFlights = 1;     // flights counted in the previous drawn frame

PyramidTable& table = pyramidTable;

CardSlot* StockTop() { return table.stockCount > 0 ? &table.stock[table.stockCount - 1] : nullptr; }
CardSlot* WasteTop() { return table.wasteCount > 0 ? &table.waste[table.wasteCount - 1] : nullptr; }

void SetPositions() {
  table.apex = APEX;
  table.pilePosition = PILE;
  table.stockPosition = STOCK;
  table.wastePosition = WASTE;
  table.removedPosition = REMOVED;
}

// All 28 pyramid cards fly from the stock together.
void DealPyramid(const GameState& state) {
  LayOutPyramidDeal(state, STOCK);
  for (int32_t k = 0; k < table.pyramidCount; ++k) {
    CardSlot& slot = table.pyramid[k];
    FlyCard(&slot, STOCK.x, STOCK.y, slot.x, slot.y, STATE_LYING);
  }
}

void LayAllDown() {
  for (CardSlot* pile : {table.pyramid, table.stock, table.waste}) {
    for (int32_t i = 0; i < PYRAMID_TABLE_SLOTS; ++i) {
      pile[i].state = STATE_LYING;
      pile[i].selected = 0;
    }
  }
}

void DealFromDeck(GameState& state) {
  ResetPyramidTable();
  SetPositions();
  DealPyramid(state);
  LayAllDown();
  leftWasDown = 0;
  previousFlights = 1;
  UpdateFreeCards();
}

void ToggleAndEvaluate(GameState& state, CardSlot& card) {
  card.selected = card.selected ? 0 : 1;
  EvaluateSelection(state);
}

void ListSelected(CardSlot* pile, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    if (!pile[i].selected || table.selectionCount >= PYRAMID_SELECTION_SLOTS) continue;
    table.selection[table.selectionCount++] = &pile[i];
    table.selectionSum += CardRank(pile[i].card);
  }
}

void RemoveSelection(GameState& state) {
  const int32_t n = table.selectionCount;
  for (int32_t i = 0; i < n; ++i) {
    // Marking the cards removed before the top checks below lets a selected stock or waste top
    // leave its pile by shrinking the pile's count.
    table.selection[i]->state = STATE_REMOVED;
    table.selection[i]->selected = 0;
  }
  if (StockTop() && StockTop()->state == STATE_REMOVED) --table.stockCount;
  if (WasteTop() && WasteTop()->state == STATE_REMOVED) --table.wasteCount;
  // Example: three cards give 3 * 3 * 10 = 90 points; each card's point sprite shows 30, so the
  // sprites add up to the award.
  const int32_t points = n * n * 10;
  // Every card of this removal flies to the same next place, since removedCount grows only as each
  // one lands.
  const Point target = RemovedPilePosition(table.removedCount);
  for (int32_t i = 0; i < n; ++i) {
    CardSlot& card = *table.selection[i];
    FlyCard(&card, card.x, card.y, target.x, target.y, STATE_REMOVED);
    // MOVING hides the card from the pile drawing and from the cover check until the flight lands
    // and writes STATE_REMOVED.
    card.state = STATE_MOVING;
    SpawnPointSprite(card.x, card.y, n * 10);
  }
  table.score += points;
  int32_t& highscore = state.statistic[HIGHSCORE];
  if (highscore < table.score) highscore = table.score;
  // The removed cards are already MOVING, so the cards they covered become free at once.
  UpdateFreeCards();
  ClearSelection();
}

bool PointOnWasteTop(Point p) {
  // The waste top takes a 10 x 10 pointer box, a little more forgiving than a card.
  return WASTE.x - 10 <= p.x && p.x <= WASTE.x + CARD_WIDTH && WASTE.y - 10 <= p.y &&
         p.y <= WASTE.y + CARD_HEIGHT;
}

void HandleLeftRelease(GameState& state) {
  // Places are tried in this order and only the first hit counts: a free pyramid card, the
  // face-down pile, the stock top, then the waste top.
  if (CardSlot* card = PyramidCardAt(mouse)) {
    ToggleAndEvaluate(state, *card);
  } else if (PointInCard(mouse, PILE)) {
    TurnPyramidStock();
  } else if (PointInCard(mouse, STOCK) && StockTop()) {
    ToggleAndEvaluate(state, *StockTop());
  } else if (PointOnWasteTop(mouse) && WasteTop()) {
    ToggleAndEvaluate(state, *WasteTop());
  }
}

// A card that arrives removed joins the removed pile (a copy, in order of arrival).
void JoinRemovedPile(const MovingCard& flight) {
  if (flight.arrivalState == STATE_REMOVED && table.removedCount < PYRAMID_TABLE_SLOTS) {
    table.removed[table.removedCount++] = *flight.card;
  }
}

}  // namespace

void PyramidDeal(GameState& state) {
  PrepareShuffledDeck(state, "Pyramid 13");
  DealFromDeck(state);
}

bool PyramidDealDeck(GameState& state, const int32_t (&deck)[52]) {
  if (!PrepareGivenDeck(state, "Pyramid 13", deck)) return false;
  DealFromDeck(state);
  return true;
}

void PyramidInput(GameState& state) {
  // A click acts once, on the frame the button goes from down to up.
  if (mouseLeft == 0 && leftWasDown != 0) HandleLeftRelease(state);
  // While the right button is held, the selection is dropped each frame and the evaluation then
  // sets the count and sum to 0.
  if (mouseRight != 0) {
    ClearSelection();
    EvaluateSelection(state);
  }
  leftWasDown = mouseLeft;
}

void EvaluateSelection(GameState& state) {
  table.selectionCount = 0;
  table.selectionSum = 0;
  ListSelected(table.pyramid, table.pyramidCount);
  ListSelected(table.stock, table.stockCount);
  ListSelected(table.waste, table.wasteCount);
  if (table.selectionSum == TARGET_SUM) {
    RemoveSelection(state);
  } else if (table.selectionSum > TARGET_SUM) {
    ClearSelection();
  }
}

void ClearSelection() {
  table.selectionCount = 0;
  for (int32_t i = 0; i < 52; ++i) table.pyramid[i].selected = 0;
  for (int32_t i = 0; i < table.stockCount; ++i) table.stock[i].selected = 0;
  for (int32_t i = 0; i < table.wasteCount; ++i) table.waste[i].selected = 0;
  std::fill(std::begin(table.selection), std::end(table.selection), nullptr);
}

bool TurnPyramidStock() {
  // Refuses when one card is left in the stock, so that card stays, or when the waste is full.
  if (table.stockCount <= 1 || table.wasteCount >= PYRAMID_TABLE_SLOTS) return false;
  CardSlot* top = WasteTop();
  // The selected waste top is about to be covered, so the whole selection is dropped.
  if (top && top->selected) {
    top->selected = 0;
    ClearSelection();
  }
  CardSlot& moved = table.waste[table.wasteCount];
  moved = table.stock[table.stockCount - 1];
  FlyCard(&moved, STOCK.x, STOCK.y, WASTE.x, WASTE.y, STATE_FREE);
  // Hidden until the flight draws it, so it does not flash at the waste first.
  moved.state = STATE_MOVING;
  ++table.wasteCount;
  --table.stockCount;
  return true;
}

Point RemovedPilePosition(int32_t index) {
  // Example: index 14 lies in column 1, row 1, at (42, 320).
  return Point{REMOVED.x + 40 * (index / REMOVED_COLUMN_CARDS),
               REMOVED.y + 20 * (index % REMOVED_COLUMN_CARDS)};
}

void SettleLandedFlights() {
  // Runs when the flight count has dropped to zero since the last frame: landed pyramid cards
  // arrive lying and need their free state worked out.
  if (previousFlights > 0 && MovingCards.empty()) UpdateFreeCards();
  previousFlights = MovingCards.size();
}

void LandPyramidFlights() { LandMovingCards(JoinRemovedPile); }

int32_t PyramidScore(const GameState&) { return table.score; }

}  // namespace velva::game
