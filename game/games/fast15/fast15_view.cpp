/*
 * Draws Fast 15 from the shared fast15Table: grid cards with their selection shown, the stock as a
 * pile of backs, the score lines, then cards in flight on top. Start deals through Fast15Deal, and
 * Help shows a fixed German rules page.
 */
#include "game/games/fast15/fast15_view.h"

#include <string>

#include "game/animation/moving_cards.h"
#include "game/cards/card_maker.h"
#include "game/games/fast15/fast15_rules.h"
#include "game/gui/draw_helpers.h"
#include "game/gui/help_page.h"
#include "platform/gfx/gfx.h"

namespace velva::game {

namespace {

constexpr gfx::Color WHITE = gfx::RGB(255, 255, 255);

// Each entry is x, y and text; the rows are 20 px apart, starting at y 50.
constexpr HelpLine HELP_LINES[] = {
    {30, 50, "Ziel des Spiels ist es alle Karten zu entfernen. Dazu muss man"},
    {30, 70, "Karten auswählen die zusammen den Wert 15 ergeben. Diese"},
    {30, 90, "verschwinden dann, und es werden neune von Stapel genommen."},
    {30, 110, "Eine Sonderfunktion nehmen 10, Bube, Damen und König ein."},
    {30, 130, "Diese lassen sich nur entfernen, wenn man alle 4 (Karo,Herz, Pik und Kreuz)"},
    {30, 150, "zusammen auswählt."},
};

void DrawGrid() {
  for (int32_t k = 0; k < FAST15_GRID; ++k) {
    const CardSlot& slot = fast15Table.grid[k];
    // Emptied places and cards still flying are skipped; DrawMovingCards paints the flights.
    if (slot.card == -1 || slot.state == STATE_MOVING || slot.state == STATE_REMOVED) continue;
    DrawCard(slot.card, slot.x, slot.y, slot.selected);
  }
}

// One back per stock card, each a pixel higher than the one below. Only a
// one-pixel edge of the lower backs shows, so they skip the costly filtering.
void DrawStock() {
  const Point at = fast15Table.stockPosition;
  const int32_t count = fast15Table.stockCount;
  // The current filter is saved and restored after the lower backs, so the top back and any later
  // sprites keep it.
  const int32_t filter = gfx::CurrentSprite3DQuality();
  gfx::Sprite3DQuality(gfx::FILTER_POINT);
  // With 36 stock cards the lowest back is at y 40 and the top one at 40 - 35 = 5.
  for (int32_t k = 0; k < count - 1; ++k) DrawCardBack(at.x, at.y - k, 0);
  gfx::Sprite3DQuality(filter);
  if (count > 0) DrawCardBack(at.x, at.y - (count - 1), 0);
}

void DrawTexts(const GameState& state) {
  // If drawing to the screen output can't start, the score lines are left out for this frame.
  if (!gfx::StartDrawing(gfx::ScreenOutput())) return;
  ShadowText(600, 100, "Punkte: " + std::to_string(fast15Table.score), WHITE);
  ShadowText(600, 140, "Highscore: " + std::to_string(state.statistic[HIGHSCORE]), WHITE);
}

}  // namespace

void Fast15New(GameState& state) { Fast15Deal(state); }

void Fast15Draw(GameState& state) {
  DrawGrid();
  DrawStock();
  DrawTexts(state);
  DrawMovingCards();
}

void Fast15Help(GameState& state) { ShowHelpPage(state, {"Fast 15 (Schnelle 15)", HELP_LINES}); }

}  // namespace velva::game
