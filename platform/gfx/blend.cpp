// Shared pixel arithmetic: blending over images with alpha, clipped fills and blits.
#include <algorithm>

#include "platform/gfx/internal.h"

namespace velva::gfx {

Pixel BlendOver(Pixel dst, Color src, uint32_t a) {
  uint32_t da = dst >> 24;
  if (da == 255 || a == 255) return Lerp255(dst, src, a);
  if (a == 0) return dst;
  // outA = a + da (1 - a); colour weighted by each side's share of outA.
  uint32_t keep = Div255(da * (255 - a));
  uint32_t outA = a + keep;
  auto mix = [&](int shift) {
    uint32_t s = (src >> shift) & 255, d = (dst >> shift) & 255;
    return ((s * a + d * keep + outA / 2) / outA) << shift;
  };
  return mix(0) | mix(8) | mix(16) | outA << 24;
}

void FillRect(const Pixmap& pm, int x, int y, int w, int h, Color color) {
  int sx = 0, sy = 0;
  if (!ClipBlit(x, y, w, h, sx, sy, pm.width, pm.height)) return;
  Pixel p = (color & RGB_MASK) | OPAQUE;
  for (int row = y; row < y + h; ++row) std::fill_n(pm.Row(row) + x, w, p);
}

bool ClipBlit(int& x, int& y, int& w, int& h, int& sx, int& sy, int limitW, int limitH) {
  // 64-bit so that far-away rectangles cannot overflow.
  int64_t x0 = x, y0 = y, x1 = x0 + w, y1 = y0 + h;
  int64_t cx0 = std::max<int64_t>(x0, 0), cy0 = std::max<int64_t>(y0, 0);
  int64_t cx1 = std::min<int64_t>(x1, limitW), cy1 = std::min<int64_t>(y1, limitH);
  if (cx1 <= cx0 || cy1 <= cy0) return false;
  sx += int(cx0 - x0);
  sy += int(cy0 - y0);
  x = int(cx0), y = int(cy0), w = int(cx1 - cx0), h = int(cy1 - cy0);
  return true;
}

bool ValidSize(int width, int height) {
  return width > 0 && height > 0 && width <= MAX_SIDE && height <= MAX_SIDE &&
         int64_t(width) * height <= MAX_PIXELS;
}

}  // namespace velva::gfx
