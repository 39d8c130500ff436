/*
 * Draws Pyramid HiLo each frame from the shared table and the HiLo counters, and runs the
 * animation steps around that drawing. Layers go pyramid cards, stock, waste and texts, then
 * flying and turning cards, so the animations cover the table. The help page hands its text lines
 * and an example-card routine to ShowHelpPage.
 */
#include "game/games/pyramid_hilo/pyramid_hilo_view.h"

#include <string>

#include "game/animation/moving_cards.h"
#include "game/animation/turning_card.h"
#include "game/cards/card_maker.h"
#include "game/games/pyramid/pyramid_table.h"
#include "game/games/pyramid/pyramid_view_common.h"
#include "game/games/pyramid_hilo/pyramid_hilo_rules.h"
#include "game/gui/draw_helpers.h"
#include "game/gui/help_page.h"
#include "platform/gfx/gfx.h"

namespace velva::game {

namespace {

constexpr gfx::Color EMPTY_STOCK_MARK = gfx::RGB(255, 128, 128);

const PyramidTable& table = pyramidTable;

void DrawPyramid() {
  for (int32_t i = 0; i < table.pyramidCount; ++i) {
    const CardSlot& slot = table.pyramid[i];
    // A card of -1 marks an empty slot; moving cards are drawn by DrawMovingCards instead.
    if (slot.card == -1 || slot.state == STATE_MOVING || slot.state == STATE_REMOVED) continue;
    if (slot.state == STATE_FREE) {
      DrawCard(slot.card, slot.x, slot.y, slot.selected);
    } else {
      // Cards that are not free show a back, whatever their faceDown value.
      DrawCardBack(slot.x, slot.y, 0);
    }
  }
}

void DrawStock() {
  // With 23 cards the loop below draws backs at k = 0, 2, ..., 22: twelve backs, the top one 22 px
  // above this point.
  const Point at = table.stockPosition;
  if (table.stockCount <= 0) {
    MarkEmptyPlace(at, EMPTY_STOCK_MARK);
    return;
  }
  // One back for every two cards, each 2 px above the one below.
  for (int32_t k = 0; k <= table.stockCount - 1; k += 2) DrawCardBack(at.x, at.y - k, 0);
}

void DrawWaste() {
  const Point at = table.wastePosition;
  if (table.wasteCount <= 0) {
    MarkEmptyPlace(at, EMPTY_PLACE_GREEN);
    return;
  }
  const CardSlot& top = table.waste[table.wasteCount - 1];
  // Only the top card is drawn, face up, at the waste place.
  DrawCard(top.card, at.x, at.y, top.selected);
}

void DrawTexts(const GameState& state) {
  // Without a drawing output the texts are skipped for this frame.
  if (!gfx::StartDrawing(gfx::ScreenOutput())) return;
  DrawScoreTexts(table.score, state.statistic[HIGHSCORE]);
  ShadowText(20, 200, "Verfügbare Joker : " + std::to_string(HiLoJokers()), TEXT_WHITE);
  ShadowText(20, 240, "Karten : " + std::to_string(table.cardsLeft), TEXT_WHITE);
}

void DrawHelpExamples() {
  // Each row holds a y and three card codes drawn at x 70, 250 and 450. The " passt auf " and "
  // und auf " lines sit 40 px below each row's y.
  static constexpr int32_t rows[3][4] = {{120, 1, 0, 2}, {180, 12, 11, 0}, {240, 5, 4, 6}};
  for (const auto& row : rows) {
    DrawCard(row[1], 70, row[0], 0);
    DrawCard(row[2], 250, row[0], 0);
    DrawCard(row[3], 450, row[0], 0);
  }
}

constexpr HelpLine HELP_LINES[] = {
    {30, 50, "Ziel des Spiels ist es alle Karten aus der Pyramide zu entfernen."},
    {30, 70, "Es lassen sich nur Karten entfernen, die  um einen Wert höher"},
    {30, 90, " oder niedriger als die gerade aufgedeckte Karte ist."},
    {140, 160, " passt auf "}, {340, 160, " und auf "},
    {140, 220, " passt auf "}, {340, 220, " und auf "},
    {140, 280, " passt auf "}, {340, 280, " und auf "},
    {30, 340, "Ein As ist die niedrigste Karte und passt auf den König und die 2."},
    {30, 360, "Gleiches gilt für den König als höchste Karte."},
    {30, 380, "Es stehen zudem 2 Joker zur Verfügung. Ein Joker wird mit der rechten Maustaste"},
    {30, 400, "ausgelöst. Dann wird die angeklickte Karte übernommen."},
    {30, 420, "Je mehr Karten hintereinander abgebaut werden, ohne eine neue Karte vom Stapel"},
    {30, 440, "zu nehmen, deste mehr Punkte gibt es !"},
    {30, 460, "Außerdem gibt es einen Joker-Bonus, für jeden verbliebenen Joker, wenn man die"},
    {30, 480, "Pyramide abgebaut hat.!"}};

}  // namespace

void HiLoPrepare(GameState&) {
  SettleHiLoFlights();
  StartWaitingFlight();
}

void HiLoDraw(GameState& state) {
  gfx::Sprite3DQuality(gfx::FILTER_BILINEAR);
  DrawPyramid();
  DrawStock();
  DrawWaste();
  DrawTexts(state);
  // Flights and turns are drawn last so they cover the cards they pass over.
  DrawMovingCards();
  DrawTurningCards();
}

void HiLoAdvance(GameState&) {
  LandMovingCards();
  StepTurningCards();
}

void HiLoHelp(GameState& state) {
  ShowHelpPage(state, {"PyramidHiLo", HELP_LINES, DrawHelpExamples});
}

}  // namespace velva::game
