// Text on the current drawing output: anti-aliased glyphs from the font caches.
#include <algorithm>

#include "platform/gfx/drawing.h"
#include "platform/gfx/drawing_state.h"
#include "platform/gfx/font.h"
#include "platform/gfx/font_cache.h"

namespace velva::gfx {
namespace {

void DrawGlyph(const Pixmap& pm, const Glyph& g, int penX, int baseline, Color color) {
  int x0 = penX + g.left, y0 = baseline - g.top;
  // These are the first and one-past-last glyph column and row still inside the pixmap. A glyph
  // whose left edge lands at x0 = -3 starts at column 3, and one reaching past the right edge
  // stops at pm.width - x0.
  int gx0 = std::max(0, -x0), gy0 = std::max(0, -y0);
  int gx1 = std::min(g.width, pm.width - x0), gy1 = std::min(g.height, pm.height - y0);
  for (int gy = gy0; gy < gy1; ++gy) {
    const uint8_t* cov = g.coverage.data() + size_t(gy) * g.width;
    Pixel* row = pm.Row(y0 + gy) + x0;
    // Zero coverage leaves the pixel untouched; any other pixel is blended by its coverage.
    for (int gx = gx0; gx < gx1; ++gx)
      if (cov[gx]) row[gx] = BlendOver(row[gx], color, cov[gx]);
  }
}

}  // namespace

int DrawText(int x, int y, const std::string& text) { return DrawText(x, y, text, State().front); }

int DrawText(int x, int y, const std::string& text, Color color) {
  DrawingState& s = State();
  // With no font or no target nothing is drawn, and the pen stays at x.
  if (!s.font || !s.target.pixels) return x;
  // In opaque mode the background box, text width by font height, is filled before any glyph is
  // drawn.
  if (s.mode == MODE_OPAQUE) FillRect(s.target, x, y, TextWidth(text), FontHeight(s.font), s.back);
  int baseline = y + FontAscent(s.font);
  // NextCodepoint moves i past each decoded character.
  for (size_t i = 0; i < text.size();) {
    const Glyph* g = FindGlyph(s.font, NextCodepoint(text, i));
    DrawGlyph(s.target, *g, x, baseline, color & RGB_MASK);
    x += g->advance;
  }
  // The pen position after the last advance, where following text would continue.
  return x;
}

int TextWidth(const std::string& text) { return FontTextWidth(State().font, text); }
int TextHeight() { return FontHeight(State().font); }

}  // namespace velva::gfx
