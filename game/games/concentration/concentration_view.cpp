/*
 * Draws Concentration's table and moves its animations on. Draw paints the lying cards in slot
 * order, then the cards mid-turn, the score lines and last the cards in flight, so flights pass
 * over everything. Advance steps the turns and lands arrived flights after the frame is drawn.
 */
#include "game/games/concentration/concentration_view.h"

#include <algorithm>
#include <string>

#include "game/animation/moving_cards.h"
#include "game/animation/turning_card.h"
#include "game/cards/card_maker.h"
#include "game/gui/draw_helpers.h"
#include "game/gui/help_page.h"
#include "platform/gfx/gfx.h"

namespace velva::game {

namespace {

constexpr gfx::Color WHITE = gfx::RGB(255, 255, 255);

// In slot order, so the matched pile's top card is the highest matched slot.
void DrawCards(const GameState& state) {
  // Clamped so that a slotCount outside 0..MAX_SLOTS never indexes past the slot array.
  const int32_t count = std::clamp(state.slotCount, 0, MAX_SLOTS);
  for (int32_t k = 0; k < count; ++k) {
    const CardSlot& slot = state.slot[k];
    // Empty slots are skipped, and flying cards are left to DrawMovingCards so they are not drawn
    // twice.
    if (slot.card == -1 || slot.state == STATE_MOVING) continue;
    if (slot.selected) {
      DrawCard(slot.card, slot.x, slot.y, 0);
    } else {
      DrawCardBack(slot.x, slot.y, 0);
    }
  }
}

void DrawTexts(const GameState& state) {
  if (!gfx::StartDrawing(gfx::ScreenOutput())) return;
  ShadowText(10, 100, "Punkte: " + std::to_string(state.concentrationScore), WHITE);
  ShadowText(10, 140, "Highscore: " + std::to_string(state.statistic[HIGHSCORE]), WHITE);
}

}  // namespace

void ConcentrationDraw(GameState& state) {
  DrawCards(state);
  DrawTurningCards();
  DrawTexts(state);
  DrawMovingCards();
}

void ConcentrationAdvance(GameState&) {
  StepTurningCards();
  LandMovingCards();
}

void ConcentrationHelp(GameState& state) { SkipHelpPage(state); }

}  // namespace velva::game
