/*
 * Draws the about page once per frame. A square red panel is centred at (400, 300), three card
 * sprites are drawn turned about one point, and the texts are drawn over them. The page then
 * closes through CloseOnOk. TurnCorners gives the turned corners that each sprite is transformed
 * to.
 */
#include "about_page.h"

#include <cmath>
#include <numbers>

#include "game/cards/card_maker.h"
#include "game/gui/draw_helpers.h"
#include "game/gui/gui.h"
#include "game/gui/help_page.h"
#include "platform/gfx/gfx.h"

namespace velva::game {

namespace {

// The panel's side. LEFT and TOP put its corner at (250, 150), so its centre is (400, 300).
constexpr int32_t PAGE = 300;
constexpr int32_t LEFT = 400 - PAGE / 2;
constexpr int32_t TOP = 300 - PAGE / 2;

// The acknowledgements: position relative to the page and text. The second
// line continues the first.
struct Line {
  int32_t x, y;
  const char* text;
};
// Each x and y is added to LEFT and TOP when the line is drawn.
constexpr Line kThanks[6] = {
    {25, 120, "dem FLTK-Team f\xc3\xbcr Fenster, Men\xc3\xbcs"},
    {110, 134, "und Dialoge,"},
    {25, 148, "FreeType und fontconfig f\xc3\xbcr die Schrift,"},
    {25, 162, "libpng und zlib f\xc3\xbcr die Bilder,"},
    {25, 176, "den Schriften Liberation, DejaVu und"},
    {25, 190, "Bebas Neue."},
};

void DrawTurnedCard(int32_t card, int32_t cx, int32_t cy, float degrees) {
  gfx::Sprite3D* sprite = CardSprite3D[card];
  // A card without a sprite is left out of the fan.
  if (!sprite) return;
  const TurnedCorners c = TurnCorners(CARD_WIDTH, CARD_HEIGHT, degrees);
  gfx::TransformSprite3D(sprite, c.x[0], c.y[0], c.x[1], c.y[1], c.x[2], c.y[2], c.x[3], c.y[3]);
  gfx::DisplaySprite3D(sprite, cx, cy, 250);
}

void DrawTexts() {
  gfx::StartDrawing(gfx::ScreenOutput());
  ShadowText(LEFT + 100, TOP + 20, "Velvadeck 0.15.", gfx::RGB(255, 255, 255));
  gfx::DrawingMode(gfx::MODE_TRANSPARENT);
  gfx::DrawingFont(gfx::FontID(2));
  gfx::DrawText(LEFT + 70, TOP + 70, "F\xc3\xbcnf Kartenspiele", gfx::RGB(0, 0, 0));
  gfx::DrawingFont(gfx::FontID(3));
  gfx::DrawText(LEFT + 20, TOP + 100, "Thanks goes to :", gfx::RGB(0, 0, 0));
  for (const Line& line : kThanks) {
    gfx::DrawText(LEFT + line.x, TOP + line.y, line.text, gfx::RGB(0, 0, 0));
  }
}

}  // namespace

TurnedCorners TurnCorners(int32_t width, int32_t height, float degrees) {
  const double pi = std::numbers::pi;
  const double theta = degrees * pi / 180.0;
  // Corners lie at half the diagonal from the centre. For 60 x 80, r = 50 and a = atan(0.75),
  // about 36.87 degrees.
  const double r = std::sqrt(double(width) * width + double(height) * height) / 2.0;
  const double a = std::atan(double(width) / height);
  // At 270 degrees these are about 233, 307, 53 and 127 degrees. For 60 x 80 they give (-30,-40),
  // (30,-40), (30,40) and (-30,40), with y growing downward.
  const double angles[4] = {theta - a, theta + a, theta - a + pi, theta + a + pi};
  TurnedCorners out{};
  for (int i = 0; i < 4; ++i) {
    out.x[i] = static_cast<float>(r * std::cos(angles[i]));
    out.y[i] = static_cast<float>(r * std::sin(angles[i]));
  }
  return out;
}

void AboutPage(GameState& state) {
  GuiPanelColour(gfx::RGB(255, 0, 0));
  GuiPanel(LEFT, TOP, PAGE, PAGE, 200);
  // All three cards share one centre and differ by 30 degrees each, which spreads them into a fan.
  DrawTurnedCard(0, LEFT + 20, TOP + 20, 210.0f);
  DrawTurnedCard(13, LEFT + 20, TOP + 20, 240.0f);
  DrawTurnedCard(26, LEFT + 20, TOP + 20, 270.0f);
  DrawTexts();
  CloseOnOk(state, LEFT + 95, TOP + 250);
}

}  // namespace velva::game
