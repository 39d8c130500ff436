// Internal to platform/gfx: the textured-triangle rasterizer behind 3D sprites.
// Perspective-correct: 1/z, u/z and v/z are interpolated linearly on screen.
#pragma once

#include "platform/gfx/internal.h"

namespace velva::gfx {

struct RasterVertex {
  float x, y;  // surface pixels
  float z;     // depth, > 0
  float u, v;  // texel coordinates (0 .. texture width / height)
};

struct Texture {
  const Pixel* pixels;
  int width, height;
  Pixel key;  // RGB of texels that are not drawn
};

// Fills the triangle's pixels whose centres lie inside it (top-left rule, so two
// triangles sharing an edge never both draw a pixel). Triangles whose corners run
// counter-clockwise on screen (y downwards) or that have no area draw nothing.
// opacity 1..255; bilinear selects filtering. Clipped to dst.
void RasterTriangle(const Pixmap& dst, const RasterVertex& a, const RasterVertex& b,
                    const RasterVertex& c, const Texture& tex, int opacity, bool bilinear);

// The quad q[0..3] (clockwise on screen) as the triangles (q0, q1, q2) and
// (q0, q2, q3), drawn like two RasterTriangle calls.
void RasterQuad(const Pixmap& dst, const RasterVertex (&q)[4], const Texture& tex, int opacity,
                bool bilinear);

}  // namespace velva::gfx
