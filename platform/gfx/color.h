// Colours of the renderer: 24-bit (red, green, blue) with red in the low byte,
// and the pixel word every buffer uses (the same layout plus alpha in the top byte).
#pragma once

#include <cstdint>

namespace velva::gfx {

// 0x00BBGGRR: red in the low byte. The top byte is ignored wherever a Color is taken.
using Color = uint32_t;

// One pixel of an Image, Sprite or the surface: 0xAABBGGRR, i.e. the bytes
// R, G, B, A in memory order (RGBA8). Sprites and the surface keep A = 255.
using Pixel = uint32_t;

constexpr Color RGB(int r, int g, int b) {
  return Color(r & 255) | Color(g & 255) << 8 | Color(b & 255) << 16;
}
constexpr int Red(Color c) { return int(c & 255); }
constexpr int Green(Color c) { return int(c >> 8 & 255); }
constexpr int Blue(Color c) { return int(c >> 16 & 255); }
constexpr int Alpha(Pixel p) { return int(p >> 24); }
constexpr Pixel RGBA(int r, int g, int b, int a) { return RGB(r, g, b) | Pixel(a & 255) << 24; }

}  // namespace velva::gfx
