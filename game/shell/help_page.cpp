#include "help_page.h"

#include "game/gui/draw_helpers.h"
#include "game/gui/gui.h"
#include "platform/gfx/gfx.h"

namespace velva::game {

namespace {

constexpr int32_t TEXT_LEFT = 40;
constexpr int32_t TEXT_TOP = 70;
constexpr int32_t LINE_STEP = 24;

}  // namespace

void DrawHelpPage(GameState& state, const std::string& title, const std::vector<std::string>& lines) {
  GuiPanelColour(gfx::RGB(255, 255, 255));
  GuiPanel(10, 10, 780, 520, 160);
  gfx::StartDrawing(gfx::ScreenOutput());
  ShadowText(100, 20, title, gfx::RGB(255, 255, 255));
  gfx::DrawingMode(gfx::MODE_TRANSPARENT);
  gfx::DrawingFont(gfx::FontID(2));
  for (size_t i = 0; i < lines.size(); ++i) {
    gfx::DrawText(TEXT_LEFT, TEXT_TOP + LINE_STEP * static_cast<int32_t>(i), lines[i],
                  gfx::RGB(0, 0, 0));
  }
  MoveButton(0, 360, 500);
  // A click on button 0 reported in the previous frame returns to play and parks the button at y
  // -35, off the surface.
  if (state.clicked == 0) {
    state.screen = SCREEN_PLAY;
    MoveButton(0, 360, -35);
  }
}

}  // namespace velva::game
