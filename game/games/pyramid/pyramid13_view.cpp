/*
 * Draws the Pyramid 13 table from pyramidTable without changing it. The order is pyramid, stock
 * with its face-down pile, waste, removed pile, two score panels with their texts, and last the
 * flying cards, so they lie on top. Cards in state MOVING or REMOVED are left to their flights. A
 * new game deals first and then makes the score panel, which survives later deals.
 */
#include "game/games/pyramid/pyramid13_view.h"

#include <string>

#include "game/animation/moving_cards.h"
#include "game/cards/card_maker.h"
#include "game/games/pyramid/pyramid13_rules.h"
#include "game/games/pyramid/pyramid_view_common.h"
#include "game/gui/draw_helpers.h"
#include "game/gui/help_page.h"
#include "platform/gfx/gfx.h"

namespace velva::game {

namespace {

constexpr int32_t PILE_BACK_STEP = 2;  // the face-down pile grows 2 px per back
constexpr int32_t REMOVED_OPACITY = 180;

const PyramidTable& table = pyramidTable;

void DrawPyramid() {
  for (int32_t i = 0; i < table.pyramidCount; ++i) {
    const CardSlot& slot = table.pyramid[i];
    // Covered (lying) cards are dimmed; only free ones show the selection highlight.
    if (slot.card == -1 || slot.state == STATE_MOVING || slot.state == STATE_REMOVED) continue;
    if (slot.state == STATE_FREE) {
      DrawCard(slot.card, slot.x, slot.y, slot.selected);
    } else {
      DrawCardDimmed(slot.card, slot.x, slot.y);
    }
  }
}

bool Showable(const CardSlot& slot) {
  return slot.card != -1 && slot.state != STATE_MOVING && slot.state != STATE_REMOVED;
}

void DrawStock() {
  const Point at = table.stockPosition;
  // A stock whose top is still flying or removed shows as an empty green place.
  if (table.stockCount <= 0 || !Showable(table.stock[table.stockCount - 1])) {
    MarkEmptyPlace(at, EMPTY_PLACE_GREEN);
    return;
  }
  const CardSlot& top = table.stock[table.stockCount - 1];
  DrawCard(top.card, at.x, at.y, top.selected);
  // With one card left no face-down pile is drawn, matching the stock that no longer turns.
  if (table.stockCount <= 1) return;
  // One back for every second card, each 2 px higher: 24 cards give backs at k = 0, 2 ... 22,
  // twelve in all.
  for (int32_t k = 0; k <= table.stockCount - 1; k += PILE_BACK_STEP) {
    DrawCardBack(table.pilePosition.x, table.pilePosition.y - k, 0);
  }
}

void DrawWaste() {
  const Point at = table.wastePosition;
  if (table.wasteCount <= 0 || !Showable(table.waste[table.wasteCount - 1])) {
    MarkEmptyPlace(at, EMPTY_PLACE_GREEN);
    return;
  }
  const CardSlot& top = table.waste[table.wasteCount - 1];
  DrawCard(top.card, at.x, at.y, top.selected);
}

void DrawRemovedPile() {
  for (int32_t k = 0; k < table.removedCount; ++k) {
    const Point at = RemovedPilePosition(k);
    // Drawn translucent, in order of arrival, at the same places the flights aimed at.
    DrawCardAlpha(table.removed[k].card, at.x, at.y, REMOVED_OPACITY);
  }
}

void DrawScorePanels() {
  if (!table.scorePanel) return;
  // The right panel holds score and highscore, the left one the selection count and sum that
  // DrawTexts writes.
  gfx::DisplayTransparentSprite(table.scorePanel, 600, 180);
  gfx::DisplayTransparentSprite(table.scorePanel, 10, 180);
}

void DrawTexts(const GameState& state) {
  // Texts go to the screen; if drawing cannot start, no text is drawn this frame.
  if (!gfx::StartDrawing(gfx::ScreenOutput())) return;
  DrawScoreTexts(table.score, state.statistic[HIGHSCORE]);
  ShadowText(20, 200, "Ausgewählt : " + std::to_string(table.selectionCount), TEXT_WHITE);
  ShadowText(20, 240, "Auswahl wert : " + std::to_string(table.selectionSum), TEXT_WHITE);
}

struct ExampleCard {
  int32_t card, x, y;
};

void DrawHelpExamples() {
  static constexpr ExampleCard cards[] = {
      {3, 30, 170},   {8, 70, 170},   {4, 200, 170},  {7, 240, 170},  {1, 370, 170},
      {10, 410, 170}, {5, 540, 170},  {6, 580, 170},  {1, 30, 270},   {8, 70, 270},
      {14, 110, 270}, {0, 220, 270},  {14, 260, 270}, {17, 300, 270}, {30, 340, 270}};
  // The example cards, scaled to 70, sit beside the "= 13" labels of HELP_LINES.
  for (const ExampleCard& c : cards) DrawCardScaled(c.card, c.x, c.y, 70);
}

constexpr HelpLine HELP_LINES[] = {
    {30, 50, "Ziel des Spiels ist es alle Karten zu entfernen. Sowohl aus der Pyramide"},
    {30, 70, "wie auch aus dem Stapel.  Dazu muss man mit den Karten den Wert 13"},
    {30, 90, "bilden. Man kann eine bis mehrere Karten auswählen. Wenn diese zusammen"},
    {30, 110, "13 ergeben, dann werden sie vom Feld genommen."},
    {30, 130, "Wenn man mit mehr als 2 Karten die 13 erreicht gibt es einen Bonus."},
    {30, 150, "Beispiele :"},
    {120, 200, "= 13"}, {290, 200, "= 13"}, {460, 200, "= 13"}, {630, 200, "= 13"},
    {160, 300, "= 13"}, {390, 300, "= 13"},
    {30, 350, "Punkte :"},
    {80, 370, "pro Karte "}, {300, 370, "10 Punkte "},
    {80, 390, "3 Karten "}, {250, 390, "Bonus 10 Punkte "},
    {80, 410, "4 Karten "}, {250, 410, "Bonus 20 Punkte "},
    {80, 430, "5 Karten "}, {250, 430, "Bonus 30 Punkte "},
    {80, 450, "6 Karten "}, {250, 450, "Bonus 40 Punkte "}};

}  // namespace

void CreatePyramidScorePanel() {
  // Kept across deals, since ResetPyramidTable keeps the panel pointer.
  if (pyramidTable.scorePanel) return;
  pyramidTable.scorePanel = MakeScorePanel();
}

void PyramidNew(GameState& state) {
  PyramidDeal(state);
  CreatePyramidScorePanel();
}

void PyramidDraw(GameState& state) {
  gfx::Sprite3DQuality(gfx::FILTER_BILINEAR);
  DrawPyramid();
  DrawStock();
  DrawWaste();
  DrawRemovedPile();
  DrawScorePanels();
  DrawTexts(state);
  DrawMovingCards();
}

void PyramidHelp(GameState& state) {
  ShowHelpPage(state, {"Pyramid13", HELP_LINES, DrawHelpExamples});
}

}  // namespace velva::game
