// Textured triangles: scan rows, find each row's span from the three edges, then
// sample the texture per pixel (point or bilinear, colour key, opacity).
#include "platform/gfx/raster3d.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// An edge's crossing with the rows: x = x0 + slope * (yc - y0), from the same end
// point whichever way round the edge is given, so neighbouring triangles agree exactly.
struct Edge {
  float x0, y0, slope;
  float dx, dy;  // direction as given: tells left, right and top edges apart
};

Edge MakeEdge(const RasterVertex* p, const RasterVertex* q) {
  Edge e{0, 0, 0, q->x - p->x, q->y - p->y};
  if (q->y < p->y || (q->y == p->y && q->x < p->x)) std::swap(p, q);
  e.x0 = p->x, e.y0 = p->y;
  if (e.dy != 0) e.slope = (q->x - p->x) / (q->y - p->y);
  return e;
}

// The row's pixel span [first, last) inside the triangle; false when empty.
bool RowSpan(const Edge (&edges)[3], float yc, int width, int& first, int& last) {
  float lo = 0, hi = float(width);
  for (const Edge& e : edges) {
    if (e.dy == 0) {
      float side = e.dx * (yc - e.y0);  // > 0 inside; a top edge (dx > 0) owns its row
      if (side < 0 || (side == 0 && e.dx <= 0)) return false;
    } else if (e.dy < 0) {
      lo = std::max(lo, std::ceil(e.x0 + e.slope * (yc - e.y0) - 0.5f));  // left: inclusive
    } else {
      hi = std::min(hi, std::ceil(e.x0 + e.slope * (yc - e.y0) - 0.5f));  // right: exclusive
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

// Weighted mix of four texels (fx, fy in 1/256) as premultiplied colour with alpha;
// texels of the key colour count as fully transparent.
inline Pixel Blend4(Pixel p00, Pixel p10, Pixel p01, Pixel p11, Pixel key, uint32_t fx, uint32_t fy) {
#if defined(__SSE2__)
  const __m128i rgbMask = _mm_set1_epi32(int(RGB_MASK)), opaque = _mm_set1_epi32(int(OPAQUE));
  __m128i px = _mm_set_epi32(int(p11), int(p01), int(p10), int(p00));
  __m128i keyed = _mm_cmpeq_epi32(_mm_and_si128(px, rgbMask), _mm_set1_epi32(int(key)));
  px = _mm_andnot_si128(keyed, _mm_or_si128(px, opaque));
  const __m128i zero = _mm_setzero_si128();
  __m128i top = _mm_unpacklo_epi8(px, zero), bottom = _mm_unpackhi_epi8(px, zero);  // 16-bit lanes
  // Products stay below 65536: channel <= 255, weight <= 256, weights sum to 256.
  __m128i v = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(short(256 - fy))),
                                           _mm_mullo_epi16(bottom, _mm_set1_epi16(short(fy)))), 8);
  __m128i right = _mm_unpackhi_epi64(v, v);
  __m128i h = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(v, _mm_set1_epi16(short(256 - fx))),
                                           _mm_mullo_epi16(right, _mm_set1_epi16(short(fx)))), 8);
  return Pixel(_mm_cvtsi128_si32(_mm_packus_epi16(h, h)));
#else
  auto premul = [key](Pixel p) { return (p & RGB_MASK) == key ? 0 : p | OPAQUE; };
  Pixel left = Lerp256(premul(p00), premul(p01), fy);
  Pixel right = Lerp256(premul(p10), premul(p11), fy);
  return Lerp256(left, right, fx);
#endif
}

// Bilinear sample at (u, v) in 16.16 texels minus half a texel. Clamped: any
// position; Inner: both neighbours of (u, v) must lie inside the texture.
template <bool Clamped>
inline Pixel SampleBilinear(const Texture& t, int32_t s, int32_t r) {
  int x0 = s >> 16, y0 = r >> 16;
  uint32_t fx = (s >> 8) & 255, fy = (r >> 8) & 255;
  int x1 = x0 + 1, y1 = y0 + 1;
  if (Clamped) {
    x1 = std::clamp(x1, 0, t.width - 1), y1 = std::clamp(y1, 0, t.height - 1);
    x0 = std::clamp(x0, 0, t.width - 1), y0 = std::clamp(y0, 0, t.height - 1);
  }
  const Pixel* r0 = t.pixels + y0 * t.width;
  const Pixel* r1 = t.pixels + y1 * t.width;
  Pixel p00 = r0[x0], p10 = r0[x1], p01 = r1[x0], p11 = r1[x1];
  if (p00 == p10 && p01 == p11 && p00 == p01) return (p00 & RGB_MASK) == t.key ? 0 : p00 | OPAQUE;
  return Blend4(p00, p10, p01, p11, t.key, fx, fy);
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

template <bool Opaque>
inline void Put(Pixel& dst, Pixel src, uint32_t opacity) {
  uint32_t a = src >> 24;
  if (a == 0) return;
  if (a == 255) dst = Opaque ? src : Lerp255(dst, src, opacity);
  else dst = BlendPremultiplied(dst, src, Opaque ? 255 : opacity);
}

// A run that stays between the same two texel rows (an upright quad): the rows
// and the vertical weight are found once.
template <bool Opaque>
void RunOnTexelRow(Pixel* __restrict dst, int n, uint32_t u, int32_t du, uint32_t v,
                   const Texture& tex, uint32_t opacity) {
  const int y0 = int(v >> 16);
  const uint32_t fy = (v >> 8) & 255;
  const Pixel* r0 = tex.pixels + y0 * tex.width;
  const Pixel* r1 = r0 + tex.width;
  const uint32_t maxU = uint32_t(tex.width - 1) << 16;
  for (int i = 0; i < n; ++i, u += uint32_t(du)) {
    int x0, x1;
    if (u < maxU) {
      x0 = int(u >> 16), x1 = x0 + 1;
    } else {  // left of the first or right of the last texel centre
      x0 = x1 = int32_t(u) < 0 ? 0 : tex.width - 1;
    }
    Pixel p00 = r0[x0], p10 = r0[x1], p01 = r1[x0], p11 = r1[x1];
    Pixel out;
    if (p00 == p10 && p01 == p11 && p00 == p01) {
      out = (p00 & RGB_MASK) == tex.key ? 0 : p00 | OPAQUE;
    } else {
      out = Blend4(p00, p10, p01, p11, tex.key, (u >> 8) & 255, fy);
    }
    Put<Opaque>(dst[i], out, opacity);
  }
}

// One run of n pixels with u, v stepping linearly in 16.16 texels.
template <bool Bilinear, bool Opaque>
void Run(Pixel* __restrict dst, int n, int32_t u0, int32_t v0, int32_t du, int32_t dv,
         const Texture& texture, uint32_t opacity) {
  const Texture tex = texture;  // a local copy: stores to dst cannot change it
  // Stepping wraps instead of overflowing; a wrapped value is merely clamped.
  uint32_t u = uint32_t(u0), v = uint32_t(v0);
  if (!Bilinear) {
    for (int i = 0; i < n; ++i, u += uint32_t(du), v += uint32_t(dv))
      Put<Opaque>(dst[i], SamplePoint(tex, int32_t(u), int32_t(v)), opacity);
    return;
  }
  u -= 32768, v -= 32768;  // texel centres lie at +0.5
  // Inside this range both neighbours of a sample exist; the rest is clamped.
  const uint32_t maxU = uint32_t(tex.width - 1) << 16, maxV = uint32_t(tex.height - 1) << 16;
  if (dv == 0 && v < maxV) return RunOnTexelRow<Opaque>(dst, n, u, du, v, tex, opacity);
  for (int i = 0; i < n; ++i, u += uint32_t(du), v += uint32_t(dv)) {
    bool inner = u < maxU && v < maxV;
    Put<Opaque>(dst[i], inner ? SampleBilinear<false>(tex, int32_t(u), int32_t(v))
                              : SampleBilinear<true>(tex, int32_t(u), int32_t(v)), opacity);
  }
}

template <bool Bilinear>
void RunAt(Pixel* dst, int n, int32_t u, int32_t v, int32_t du, int32_t dv, const Texture& tex,
           uint32_t opacity) {
  if (opacity == 255) Run<Bilinear, true>(dst, n, u, v, du, dv, tex, opacity);
  else Run<Bilinear, false>(dst, n, u, v, du, dv, tex, opacity);
}

// Pixels [first, last) of a row. With one depth u, v step linearly all along;
// in perspective they are computed exactly every RUN pixels and stepped in between.
template <bool Bilinear, bool Perspective>
void Span(Pixel* row, int first, int last, float yc, const Setup& s, const Texture& tex,
          uint32_t opacity) {
  constexpr int RUN = 16;
  constexpr float FIX = 65536.0f;
  const float x = first + 0.5f - s.ox, y = yc - s.oy;
  const float w0 = s.w.at + s.w.dx * x + s.w.dy * y;
  const float uw0 = s.uw.at + s.uw.dx * x + s.uw.dy * y;
  const float vw0 = s.vw.at + s.vw.dx * x + s.vw.dy * y;
  // To 16.16 texels, kept near the texture (NaN from wild corners lands on its edge).
  auto fix = [FIX](float t, int size) {
    return t > -2.0f ? int32_t(std::min(t, float(size) + 2) * FIX) : int32_t(-2 * FIX);
  };
  auto perPixel = [FIX](float d) {  // at most 16384 texels either way
    return d > -16384.0f ? int32_t(std::min(d, 16384.0f) * FIX) : int32_t(-16384 * FIX);
  };
  auto texel = [&](int i, int32_t& u, int32_t& v) {
    float inv = Perspective ? 1.0f / (w0 + s.w.dx * i) : 1.0f;
    u = fix((uw0 + s.uw.dx * i) * inv, tex.width);
    v = fix((vw0 + s.vw.dx * i) * inv, tex.height);
  };
  const int count = last - first;
  const int step = Perspective ? RUN : count;
  int32_t u, v;
  texel(0, u, v);
  for (int start = 0; start < count; start += step) {
    int n = std::min(step, count - start);
    int32_t u1 = 0, v1 = 0;
    if (Perspective) texel(start + n, u1, v1);
    int32_t du = Perspective ? (u1 - u) / n : perPixel(s.uw.dx);
    int32_t dv = Perspective ? (v1 - v) / n : perPixel(s.vw.dx);
    RunAt<Bilinear>(row + first + start, n, u, v, du, dv, tex, opacity);
    u = u1, v = v1;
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
  const Edge edges[3] = {MakeEdge(&a, &b), MakeEdge(&b, &c), MakeEdge(&c, &a)};
  SpanFn span = PickSpan(bilinear, s.perspective);
  uint32_t o = uint32_t(std::min(opacity, 255));
  for (int y = int(top); y < int(bottom); ++y) {
    int first, last;
    float yc = y + 0.5f;
    if (RowSpan(edges, yc, dst.width, first, last)) span(dst.Row(y), first, last, yc, s, tex, o);
  }
}

}  // namespace gfx
