/*
 * Shows a help page over the table: a translucent white panel, a shadowed title, black text lines
 * and optional pictures, with the shared OK button moved onto the page while it shows. A click on
 * OK returns to play and parks the button above the surface again.
 */
#include "game/gui/help_page.h"

#include "game/gui/draw_helpers.h"
#include "game/gui/gui.h"
#include "platform/gfx/drawing.h"
#include "platform/gfx/font.h"

namespace velva::game {

namespace {

constexpr int32_t TEXT_FONT = 2;  // "Arial Black" 12
constexpr Point OK_ON_PAGE{360, 500};
constexpr Point OK_PARKED{360, -35};

void DrawLines(const HelpPage& page) {
  if (!gfx::StartDrawing(gfx::ScreenOutput())) return;
  ShadowText(100, 20, page.title, gfx::RGB(255, 255, 255));
  // ShadowText leaves its own colour selected, so black is set again for the lines.
  gfx::DrawingFont(gfx::FontID(TEXT_FONT));
  gfx::DrawingMode(gfx::MODE_TRANSPARENT);
  gfx::FrontColor(gfx::RGB(0, 0, 0));
  for (const HelpLine& line : page.lines) gfx::DrawText(line.x, line.y, line.text);
}

void BackToPlay(GameState& state) {
  state.screen = SCREEN_PLAY;
  MoveButton(OK_BUTTON, OK_PARKED.x, OK_PARKED.y);
}

}  // namespace

void ShowHelpPage(GameState& state, const HelpPage& page) {
  GuiPanelColour(gfx::RGB(255, 255, 255));
  GuiPanel(10, 10, 780, 520, 160);
  DrawLines(page);
  if (page.drawPictures) page.drawPictures();
  CloseOnOk(state, OK_ON_PAGE.x, OK_ON_PAGE.y);
}

void SkipHelpPage(GameState& state) { BackToPlay(state); }

void CloseOnOk(GameState& state, int32_t x, int32_t y) {
  MoveButton(OK_BUTTON, x, y);
  if (state.clicked == OK_BUTTON) BackToPlay(state);
}

}  // namespace velva::game
