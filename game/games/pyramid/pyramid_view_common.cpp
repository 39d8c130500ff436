#include "game/games/pyramid/pyramid_view_common.h"

#include <string>

#include "game/gui/draw_helpers.h"
#include "game/gui/gui.h"
#include "platform/gfx/gfx.h"

namespace velva::game {

namespace {

constexpr int32_t HELP_FONT = 2;
constexpr int32_t OK_BUTTON = 0;

}  // namespace

gfx::Color HighscoreColour(int32_t score, int32_t highscore) {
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
  if (!gfx::StartDrawing(gfx::SpriteOutput(panel))) return panel;
  gfx::Box(0, 0, 200, 120, SCORE_PANEL_FILL);
  gfx::FrontColor(gfx::RGB(46, 88, 31));
  DrawRoundBox(0, 0, 198, 118, 20, 2, gfx::RGB(58, 137, 54));
  // Entry points draw on the surface; leave it current as the shell set it.
  gfx::StartDrawing(gfx::ScreenOutput());
  return panel;
}

void DrawPyramidHelpText(const char* title, const HelpLine* lines, size_t count) {
  GuiPanelColour(gfx::RGB(255, 255, 255));
  GuiPanel(10, 10, 780, 520, 160);
  if (!gfx::StartDrawing(gfx::ScreenOutput())) return;
  ShadowText(100, 20, title, TEXT_WHITE);
  gfx::DrawingFont(gfx::FontID(HELP_FONT));
  gfx::DrawingMode(gfx::MODE_TRANSPARENT);
  gfx::FrontColor(gfx::RGB(0, 0, 0));
  for (size_t i = 0; i < count; ++i) gfx::DrawText(lines[i].x, lines[i].y, lines[i].text);
}

void CloseHelpOnOk(GameState& state) {
  MoveButton(OK_BUTTON, 360, 500);
  if (state.clicked == OK_BUTTON) {
    state.screen = SCREEN_PLAY;
    MoveButton(OK_BUTTON, 360, -35);
  }
}

}  // namespace velva::game
