/*
 * Small drawing helpers the pyramid views share: score texts, empty-place marks and the score
 * panel sprite. The screen is made current again after the panel is drawn.
 */
#include "game/games/pyramid/pyramid_view_common.h"

#include <string>

#include "game/gui/draw_helpers.h"
#include "platform/gfx/gfx.h"

namespace velva::game {

gfx::Color HighscoreColour(int32_t score, int32_t highscore) {
  // A tie counts as reached, so 0 against 0 at the start already shows the reached colour.
  return score >= highscore ? HIGHSCORE_REACHED : TEXT_WHITE;
}

void DrawScoreTexts(int32_t score, int32_t highscore) {
  ShadowText(610, 200, "Punkte : ", TEXT_WHITE);
  ShadowText(740, 200, std::to_string(score), TEXT_WHITE);
  ShadowText(610, 240, "Highscore : ", TEXT_WHITE);
  ShadowText(740, 240, std::to_string(highscore), HighscoreColour(score, highscore));
}

void MarkEmptyPlace(Point at, gfx::Color colour) {
  gfx::ScreenColorFilter(at.x, at.y, CARD_WIDTH, CARD_HEIGHT, colour);
}

gfx::Sprite* MakeScorePanel() {
  gfx::Sprite* panel = gfx::CreateSprite(200, 120);
  if (!panel) return nullptr;
  gfx::TransparentSpriteColor(panel, SCORE_PANEL_FILL);  // the corners show the table
  // If drawing on the sprite cannot start, the sprite is returned blank.
  if (!gfx::StartDrawing(gfx::SpriteOutput(panel))) return panel;
  gfx::Box(0, 0, 200, 120, SCORE_PANEL_FILL);
  gfx::FrontColor(gfx::RGB(46, 88, 31));
  DrawRoundBox(0, 0, 198, 118, 20, 2, gfx::RGB(58, 137, 54));
  // Entry points draw on the surface; leave it current as the shell set it.
  gfx::StartDrawing(gfx::ScreenOutput());
  return panel;
}

}  // namespace velva::game
