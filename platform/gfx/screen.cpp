// The 800 x 600 surface: two buffers, the back one drawn on, the front one shown.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/gfx/image.h"
#include "platform/gfx/internal.h"
#include "platform/gfx/screen.h"

namespace velva::gfx {
namespace {

struct Surface {
  std::vector<Pixel> buffers[2];
  Pixel* back;
  Pixel* front;
  Surface() {
    for (auto& b : buffers) b.assign(size_t(SCREEN_WIDTH) * SCREEN_HEIGHT, OPAQUE);
    back = buffers[0].data();
    front = buffers[1].data();
  }
};

Surface& TheSurface() {
  static Surface surface;
  return surface;
}

// Per-channel a + b limited to 255.
Pixel AddSaturated(Pixel p, Color c) {
  uint32_t out = OPAQUE;
  for (int shift = 0; shift < 24; shift += 8) {
    uint32_t sum = ((p >> shift) & 255) + ((c >> shift) & 255);
    out |= std::min<uint32_t>(sum, 255) << shift;
  }
  return out;
}

}  // namespace

Pixmap ScreenPixmap() {
  return Pixmap{TheSurface().back, SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_WIDTH, false};
}

bool InitSprite() { return TheSurface().back != nullptr; }
bool InitSprite3D() { return TheSurface().back != nullptr; }
bool OpenScreen() {
  ClearScreen(0);
  return true;
}

void ClearScreen(Color color) {
  // One row filled, then copied to the others: copying runs several times faster
  // than storing the colour pixel by pixel over the whole surface.
  Pixel* back = TheSurface().back;
  std::fill_n(back, SCREEN_WIDTH, (color & RGB_MASK) | OPAQUE);
  for (int y = 1; y < SCREEN_HEIGHT; ++y)
    std::memcpy(back + size_t(y) * SCREEN_WIDTH, back, SCREEN_WIDTH * sizeof(Pixel));
}

void ScreenColorFilter(int x, int y, int width, int height, Color color) {
  int sx = 0, sy = 0;
  if (!ClipBlit(x, y, width, height, sx, sy, SCREEN_WIDTH, SCREEN_HEIGHT)) return;
  Pixmap pm = ScreenPixmap();
  for (int row = y; row < y + height; ++row) {
    Pixel* p = pm.Row(row) + x;
    for (int i = 0; i < width; ++i) p[i] = AddSaturated(p[i], color);
  }
}

Pixel* ScreenPixels() { return TheSurface().back; }

void FlipScreen() {
  Surface& s = TheSurface();
  std::swap(s.back, s.front);
}

const Pixel* FrontPixels() { return TheSurface().front; }

bool SaveScreenPng(const std::string& path) {
  return WritePng(path, TheSurface().back, SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_WIDTH, false);
}

bool SaveFrontPng(const std::string& path) {
  return WritePng(path, TheSurface().front, SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_WIDTH, false);
}

}  // namespace velva::gfx
