// Textured triangles: scan rows, find each row's span from the three edges, then
// sample the texture per pixel (point or bilinear, colour key, opacity).
#include "platform/gfx/raster3d.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gfx {
namespace {

// Attribute f over the triangle as f(x, y) = at + dx * (x - ox) + dy * (y - oy).
struct Plane {
  float at, dx, dy;
};

struct Setup {
  float ox, oy;     // origin: vertex a
  Plane w, uw, vw;  // 1/z, u/z, v/z (or 1, u, v when the triangle has one depth)
  bool perspective;
};

Plane MakePlane(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, float fa,
                float fb, float fc, float area) {
  float dx = ((fb - fa) * (c.y - a.y) - (fc - fa) * (b.y - a.y)) / area;
  float dy = ((fc - fa) * (b.x - a.x) - (fb - fa) * (c.x - a.x)) / area;
  return {fa, dx, dy};
}

// x where the edge p-q crosses row centre yc; computed from the same end point
// whichever way round the edge is given, so neighbouring triangles agree exactly.
float EdgeX(const RasterVertex* p, const RasterVertex* q, float yc) {
  if (q->y < p->y || (q->y == p->y && q->x < p->x)) std::swap(p, q);
  return p->x + (q->x - p->x) * (yc - p->y) / (q->y - p->y);
}

// The row's pixel span [first, last) inside the triangle; false when empty.
bool RowSpan(const RasterVertex* v[3], float yc, int width, int& first, int& last) {
  float lo = 0, hi = float(width);
  for (int i = 0; i < 3; ++i) {
    const RasterVertex* p = v[i];
    const RasterVertex* q = v[(i + 1) % 3];
    float dy = q->y - p->y, dx = q->x - p->x;
    if (dy == 0) {
      float e = dx * (yc - p->y);  // > 0 inside; a top edge (dx > 0) owns its row
      if (e < 0 || (e == 0 && dx <= 0)) return false;
    } else if (dy < 0) {
      lo = std::max(lo, std::ceil(EdgeX(p, q, yc) - 0.5f));  // left edge: inclusive
    } else {
      hi = std::min(hi, std::ceil(EdgeX(p, q, yc) - 0.5f));  // right edge: exclusive
    }
  }
  if (!(hi > lo)) return false;
  first = int(lo);
  last = int(hi);
  return true;
}

inline Pixel Lerp256(Pixel a, Pixel b, uint32_t f) {
  uint32_t nf = 256 - f;
  uint32_t rb = (((a & 0xFF00FF) * nf + (b & 0xFF00FF) * f) >> 8) & 0xFF00FF;
  uint32_t ag = (((a >> 8) & 0xFF00FF) * nf + ((b >> 8) & 0xFF00FF) * f) & 0xFF00FF00;
  return rb | ag;
}

// Texel as premultiplied colour with alpha: keyed texels are fully transparent.
inline Pixel Fetch(const Texture& t, int x, int y) {
  Pixel p = t.pixels[y * t.width + x];
  return (p & RGB_MASK) == t.key ? 0 : p | OPAQUE;
}

inline Pixel SampleBilinear(const Texture& t, int32_t u, int32_t v) {
  int32_t s = u - 32768, r = v - 32768;  // texel centres lie at +0.5
  int x0 = s >> 16, y0 = r >> 16;
  uint32_t fx = (s >> 8) & 255, fy = (r >> 8) & 255;
  int x1 = std::clamp(x0 + 1, 0, t.width - 1), y1 = std::clamp(y0 + 1, 0, t.height - 1);
  x0 = std::clamp(x0, 0, t.width - 1);
  y0 = std::clamp(y0, 0, t.height - 1);
  Pixel top = Lerp256(Fetch(t, x0, y0), Fetch(t, x1, y0), fx);
  Pixel bottom = Lerp256(Fetch(t, x0, y1), Fetch(t, x1, y1), fx);
  return Lerp256(top, bottom, fy);
}

inline Pixel SamplePoint(const Texture& t, int32_t u, int32_t v) {
  return Fetch(t, std::clamp(u >> 16, 0, t.width - 1), std::clamp(v >> 16, 0, t.height - 1));
}

// Premultiplied src (alpha < 255) scaled by opacity over an opaque dst.
inline Pixel BlendPremultiplied(Pixel dst, Pixel src, uint32_t opacity) {
  uint32_t a = Div255((src >> 24) * opacity);
  uint32_t out = OPAQUE;
  for (int shift = 0; shift < 24; shift += 8) {
    uint32_t c = Div255(((src >> shift) & 255) * opacity) + Div255(((dst >> shift) & 255) * (255 - a));
    out |= std::min<uint32_t>(c, 255) << shift;
  }
  return out;
}

inline void Put(Pixel& dst, Pixel src, uint32_t opacity) {
  uint32_t a = src >> 24;
  if (a == 0) return;
  if (a == 255) dst = opacity == 255 ? src : Lerp255(dst, src, opacity);
  else dst = BlendPremultiplied(dst, src, opacity);
}

template <bool Bilinear, bool Perspective>
void Span(Pixel* row, int first, int last, float yc, const Setup& s, const Texture& tex,
          uint32_t opacity) {
  float x = first + 0.5f - s.ox, y = yc - s.oy;
  float w = s.w.at + s.w.dx * x + s.w.dy * y;
  float uw = s.uw.at + s.uw.dx * x + s.uw.dy * y;
  float vw = s.vw.at + s.vw.dx * x + s.vw.dy * y;
  constexpr float FIX = 65536.0f;
  for (int i = first; i < last; ++i) {
    float inv = Perspective ? 1.0f / w : 1.0f;
    int32_t u = int32_t(std::clamp(uw * inv, -2.0f, float(tex.width) + 2) * FIX);
    int32_t v = int32_t(std::clamp(vw * inv, -2.0f, float(tex.height) + 2) * FIX);
    Put(row[i], Bilinear ? SampleBilinear(tex, u, v) : SamplePoint(tex, u, v), opacity);
    w += s.w.dx;
    uw += s.uw.dx;
    vw += s.vw.dx;
  }
}

using SpanFn = void (*)(Pixel*, int, int, float, const Setup&, const Texture&, uint32_t);

SpanFn PickSpan(bool bilinear, bool perspective) {
  if (bilinear) return perspective ? Span<true, true> : Span<true, false>;
  return perspective ? Span<false, true> : Span<false, false>;
}

}  // namespace

void RasterTriangle(const Pixmap& dst, const RasterVertex& a, const RasterVertex& b,
                    const RasterVertex& c, const Texture& tex, int opacity, bool bilinear) {
  float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  if (!(area > 0) || opacity <= 0 || !tex.pixels) return;
  Setup s{a.x, a.y, {}, {}, {}, !(a.z == b.z && b.z == c.z)};
  // One depth: the mapping is affine and u, v are interpolated directly.
  float wa = s.perspective ? 1 / a.z : 1, wb = s.perspective ? 1 / b.z : 1, wc = s.perspective ? 1 / c.z : 1;
  s.w = MakePlane(a, b, c, wa, wb, wc, area);
  s.uw = MakePlane(a, b, c, a.u * wa, b.u * wb, c.u * wc, area);
  s.vw = MakePlane(a, b, c, a.v * wa, b.v * wb, c.v * wc, area);
  float top = std::max(0.0f, std::ceil(std::min({a.y, b.y, c.y}) - 0.5f));
  float bottom = std::min(float(dst.height), std::ceil(std::max({a.y, b.y, c.y}) - 0.5f));
  const RasterVertex* v[3] = {&a, &b, &c};
  SpanFn span = PickSpan(bilinear, s.perspective);
  uint32_t o = uint32_t(std::min(opacity, 255));
  for (int y = int(top); y < int(bottom); ++y) {
    int first, last;
    float yc = y + 0.5f;
    if (RowSpan(v, yc, dst.width, first, last)) span(dst.Row(y), first, last, yc, s, tex, o);
  }
}

}  // namespace gfx
