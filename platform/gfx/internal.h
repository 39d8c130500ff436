// Internal to platform/gfx: the objects behind the public handles, the pixel view
// every drawing routine works on, and the shared blending arithmetic.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gfx/color.h"

namespace velva::gfx {

// Pixel words are read as the bytes R, G, B, A (libpng, the host window).
static_assert(std::endian::native == std::endian::little, "pixel layout assumes little-endian");

constexpr int MAX_SIDE = 16384;
constexpr int64_t MAX_PIXELS = int64_t(1) << 25;  // 128 MiB of pixels at most
constexpr Pixel OPAQUE = 0xFF000000u;
constexpr Pixel RGB_MASK = 0x00FFFFFFu;

class Image {
 public:
  int width = 0, height = 0;
  std::vector<Pixel> pixels;
};

class Sprite {
 public:
  int width = 0, height = 0;
  std::vector<Pixel> pixels;  // A = 255 everywhere
  Color key = 0;              // RGB only
  bool texture = false;
  int clipX = 0, clipY = 0, clipW = 0, clipH = 0;  // the part that Display draws
};

// A writable rectangle of pixels. hasAlpha: an image (alpha kept per pixel);
// otherwise a sprite or the surface, whose pixels are always opaque.
struct Pixmap {
  Pixel* pixels = nullptr;
  int width = 0, height = 0, stride = 0;
  bool hasAlpha = false;

  bool Contains(int x, int y) const {
    return unsigned(x) < unsigned(width) && unsigned(y) < unsigned(height);
  }
  Pixel* Row(int y) const { return pixels + std::ptrdiff_t(y) * stride; }
};

Pixmap ScreenPixmap();  // the back buffer

// Rounded x / 255 for x in 0 .. 65535.
constexpr uint32_t Div255(uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

// (src * a + dst * (255 - a)) / 255 per channel, rounded; a in 0..255; result opaque.
inline Pixel Lerp255(Pixel dst, Pixel src, uint32_t a) {
  uint32_t na = 255 - a;
  uint32_t rb = (src & 0xFF00FF) * a + (dst & 0xFF00FF) * na + 0x800080;
  rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
  uint32_t g = ((src >> 8) & 0xFF) * a + ((dst >> 8) & 0xFF) * na + 0x80;
  g = ((g + (g >> 8)) >> 8) & 0xFF;
  return rb | g << 8 | OPAQUE;
}

// Straight colour src (RGB) over dst with coverage a 0..255; keeps dst's alpha
// meaning for images, stays opaque on opaque pixels.
Pixel BlendOver(Pixel dst, Color src, uint32_t a);

// Fills a clipped rectangle of pm with an opaque colour.
void FillRect(const Pixmap& pm, int x, int y, int w, int h, Color color);

// Keeps a rectangle inside [0, limitW) x [0, limitH); false when nothing is left.
// (x, y, w, h) is the destination; sx, sy move along with the clip.
bool ClipBlit(int& x, int& y, int& w, int& h, int& sx, int& sy, int limitW, int limitH);

bool ValidSize(int width, int height);

}  // namespace velva::gfx
