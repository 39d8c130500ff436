/*
 * Thin wrappers over the gfx drawing calls: a shadowed text line and a rounded box given by width
 * and height.
 */
#include "game/gui/draw_helpers.h"

#include "platform/gfx/drawing.h"
#include "platform/gfx/font.h"

namespace velva::game {

namespace {
constexpr int kShadowFont = 2;  // "Arial Black" 12
}

void ShadowText(int32_t x, int32_t y, const std::string& text, gfx::Color colour) {
  gfx::DrawingMode(gfx::MODE_TRANSPARENT);
  gfx::DrawingFont(gfx::FontID(kShadowFont));
  gfx::FrontColor(colour);
  // The font, mode and colour are selected even when there is no text to draw.
  if (text.empty()) return;
  gfx::DrawText(x + 2, y + 2, text, gfx::RGB(0, 0, 0));
  gfx::DrawText(x, y, text, colour);
}

void DrawRoundBox(int32_t x, int32_t y, int32_t width, int32_t height, int32_t corner,
                  int32_t penWidth, gfx::Color colour) {
  gfx::RoundBox(x, y, x + width, y + height, corner, corner, penWidth, colour);
}

}  // namespace velva::game
