// Textured triangles: scan rows, find each row's span from the three edges, then
// sample the texture per pixel (point or bilinear, colour key, opacity).
#include "platform/gfx/raster3d.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/gfx/bilinear.h"

namespace velva::gfx {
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
  if (p00 == p10 && p01 == p11 && p00 == p01) return Premultiply(p00, t.key);
  return Blend4(p00, p10, p01, p11, t.key, fx, fy);
}

inline Pixel SamplePoint(const Texture& t, int32_t u, int32_t v) {
  int x = std::clamp(u >> 16, 0, t.width - 1), y = std::clamp(v >> 16, 0, t.height - 1);
  return Premultiply(t.pixels[y * t.width + x], t.key);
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

#if defined(__SSE2__)
// Put for four pixels; four opaque samples (the inside of a card) are stored or
// blended at once.
template <bool Opaque>
inline void PutFour(Pixel* dst, __m128i src, uint32_t opacity) {
  int solid = _mm_movemask_epi8(_mm_cmpeq_epi8(src, _mm_set1_epi32(-1))) & 0x8888;
  __m128i* at = reinterpret_cast<__m128i*>(dst);
  if (solid == 0x8888) {
    _mm_storeu_si128(at, Opaque ? src : Lerp255x4(_mm_loadu_si128(at), src, opacity));
    return;
  }
  alignas(16) Pixel px[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(px), src);
  for (int k = 0; k < 4; ++k) Put<Opaque>(dst[k], px[k], opacity);
}
#endif

// Index of the texel at or left of 16.16 position s (texel centres at 0), clamped to
// the texture: the row or column whose mix starts there.
inline int TexelIndex(int64_t s, int size) {
  return s < 0 ? 0 : s < (int64_t(size - 1) << 16) ? int(s >> 16) : size - 1;
}

// Upright quads at one depth, the case of every card lying on the table: the run
// keeps one pair of texel rows (dv == 0), so each texel column it touches is mixed
// down once and every pixel only mixes two columns across. Same results as the
// per-pixel Blend4. False (nothing drawn) when the run spans too many columns or
// its stepping would wrap; the general loop handles those.
template <bool Opaque>
bool RunOnTexelRow(Pixel* __restrict dst, int n, uint32_t u, int32_t du, uint32_t v,
                   const Texture& tex, uint32_t opacity) {
  constexpr int MAX_COLUMNS = 1024;
  const int64_t first = int32_t(u), last = first + int64_t(du) * (n - 1);
  const int64_t lo = std::min(first, last), hi = std::max(first, last);
  if (lo < std::numeric_limits<int32_t>::min() || hi > std::numeric_limits<int32_t>::max()) return false;
  const int c0 = TexelIndex(lo, tex.width), c1 = std::min(TexelIndex(hi, tex.width) + 1, tex.width - 1);
  if (c1 - c0 >= MAX_COLUMNS) return false;
  const int y0 = TexelIndex(int32_t(v), tex.height);
  const int y1 = uint32_t(v) < uint32_t(tex.height - 1) << 16 ? y0 + 1 : y0;  // clamped: one row
  Pixel columns[MAX_COLUMNS + 1];
  MixRows(tex.pixels + y0 * tex.width + c0, tex.pixels + y1 * tex.width + c0, c1 - c0 + 1, tex.key,
          (v >> 8) & 255, columns);
  // The two mixed columns around u and the weight between them (a clamped u: one column).
  const uint32_t maxU = uint32_t(tex.width - 1) << 16;
  auto around = [&](uint32_t s, Pixel& left, Pixel& right) {
    const Pixel* c = columns + (TexelIndex(int32_t(s), tex.width) - c0);
    left = c[0];
    right = s < maxU ? c[1] : c[0];
    return (s >> 8) & 255;
  };
  auto putAround = [&](int at, uint32_t s) {
    Pixel left, right;
    uint32_t f = around(s, left, right);
    Put<Opaque>(dst[at], left == right ? left : Lerp256(left, right, f), opacity);
  };
  int i = 0;
#if defined(__SSE2__)
  // Four pixels at a time while all four lie between two texel centres; lanes holds
  // their u (stepping wraps like u, and the run was checked not to wrap).
  const uint32_t step = uint32_t(du);
  const __m128i byteMask = _mm_set1_epi32(255), step4 = _mm_set1_epi32(int(4 * step));
  __m128i lanes = _mm_add_epi32(_mm_set1_epi32(int(u)),
                                _mm_set_epi32(int(3 * step), int(2 * step), int(step), 0));
  for (; i + 4 <= n; i += 4, u += 4 * step, lanes = _mm_add_epi32(lanes, step4)) {
    if (!(u < maxU && u + 3 * step < maxU)) {  // near a clamped edge: one by one
      for (int k = 0; k < 4; ++k) putAround(i + k, u + k * step);
      continue;
    }
    auto pair = [&](uint32_t s) {  // the columns left and right of s
      return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(columns + (int(s >> 16) - c0)));
    };
    __m128i a = _mm_unpacklo_epi32(pair(u), pair(u + step));
    __m128i b = _mm_unpacklo_epi32(pair(u + 2 * step), pair(u + 3 * step));
    __m128i out = Lerp256x4(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b),
                            _mm_and_si128(_mm_srli_epi32(lanes, 8), byteMask));
    PutFour<Opaque>(dst + i, out, opacity);
  }
#endif
  for (; i < n; ++i, u += uint32_t(du)) putAround(i, u);
  return true;
}

// Puts n samples, taken in order from sample(), on dst[0..n).
template <bool Opaque, class Sample>
inline void PutSamples(Pixel* __restrict dst, int n, uint32_t opacity, Sample sample) {
  int i = 0;
#if defined(__SSE2__)
  // Four at a time on translucent quads, so that opaque samples are blended together
  // (plain stores gain nothing from it).
  for (; !Opaque && i + 4 <= n; i += 4) {
    int p0 = int(sample()), p1 = int(sample()), p2 = int(sample()), p3 = int(sample());
    PutFour<Opaque>(dst + i, _mm_set_epi32(p3, p2, p1, p0), opacity);
  }
#endif
  for (; i < n; ++i) Put<Opaque>(dst[i], sample(), opacity);
}

// Point sampling along one texel row (upright quads): whole groups of four texels
// inside the texture are fetched without clamping each one.
template <bool Opaque>
void PointRunOnTexelRow(Pixel* __restrict dst, int n, uint32_t u, int32_t du, uint32_t v,
                        const Texture& tex, uint32_t opacity) {
  const Pixel* row = tex.pixels + std::clamp(int32_t(v) >> 16, 0, tex.height - 1) * tex.width;
  const uint32_t end = uint32_t(tex.width) << 16, step = uint32_t(du);
  int i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= n; i += 4, u += 4 * step) {
    // u and u + 3 du inside with no wrap between them: all four are inside.
    int64_t last = int64_t(int32_t(u)) + 3 * int64_t(du);
    if (u < end && last >= 0 && last < int64_t(end)) {
      __m128i px = _mm_set_epi32(int(row[(u + 3 * step) >> 16]), int(row[(u + 2 * step) >> 16]),
                                 int(row[(u + step) >> 16]), int(row[u >> 16]));
      PutFour<Opaque>(dst + i, sse::Premultiply4(px, tex.key), opacity);
    } else {
      for (int k = 0; k < 4; ++k)
        Put<Opaque>(dst[i + k], SamplePoint(tex, int32_t(u + k * step), int32_t(v)), opacity);
    }
  }
#endif
  for (; i < n; ++i, u += step) Put<Opaque>(dst[i], SamplePoint(tex, int32_t(u), int32_t(v)), opacity);
}

// One run of n pixels with u, v stepping linearly in 16.16 texels.
template <bool Bilinear, bool Opaque>
void Run(Pixel* __restrict dst, int n, int32_t u0, int32_t v0, int32_t du, int32_t dv,
         const Texture& texture, uint32_t opacity) {
  const Texture tex = texture;  // a local copy: stores to dst cannot change it
  // Stepping wraps instead of overflowing; a wrapped value is merely clamped.
  uint32_t u = uint32_t(u0), v = uint32_t(v0);
  if (!Bilinear) {
    if (dv == 0) return PointRunOnTexelRow<Opaque>(dst, n, u, du, v, tex, opacity);
    for (int i = 0; i < n; ++i, u += uint32_t(du), v += uint32_t(dv))
      Put<Opaque>(dst[i], SamplePoint(tex, int32_t(u), int32_t(v)), opacity);
    return;
  }
  u -= 32768, v -= 32768;  // texel centres lie at +0.5
  // Inside this range both neighbours of a sample exist; the rest is clamped.
  const uint32_t maxU = uint32_t(tex.width - 1) << 16, maxV = uint32_t(tex.height - 1) << 16;
  if (dv == 0 && RunOnTexelRow<Opaque>(dst, n, u, du, v, tex, opacity)) return;
  PutSamples<Opaque>(dst, n, opacity, [&] {
    bool inner = u < maxU && v < maxV;
    Pixel p = inner ? SampleBilinear<false>(tex, int32_t(u), int32_t(v))
                    : SampleBilinear<true>(tex, int32_t(u), int32_t(v));
    u += uint32_t(du), v += uint32_t(dv);
    return p;
  });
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

// What a triangle needs to draw its rows; valid is false when it draws nothing.
struct Triangle {
  Setup s;
  Edge edges[3];
  int top, bottom;  // rows [top, bottom) inside the surface
  bool valid;
};

Triangle Prepare(const Pixmap& dst, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c) {
  Triangle t{};
  float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  if (!(area > 0)) return t;
  Setup& s = t.s;
  s = Setup{a.x, a.y, {}, {}, {}, !(a.z == b.z && b.z == c.z)};
  // One depth: the mapping is affine and u, v are interpolated directly.
  float wa = s.perspective ? 1 / a.z : 1, wb = s.perspective ? 1 / b.z : 1, wc = s.perspective ? 1 / c.z : 1;
  s.w = MakePlane(a, b, c, wa, wb, wc, area);
  s.uw = MakePlane(a, b, c, a.u * wa, b.u * wb, c.u * wc, area);
  s.vw = MakePlane(a, b, c, a.v * wa, b.v * wb, c.v * wc, area);
  t.top = int(std::max(0.0f, std::ceil(std::min({a.y, b.y, c.y}) - 0.5f)));
  t.bottom = int(std::min(float(dst.height), std::ceil(std::max({a.y, b.y, c.y}) - 0.5f)));
  t.edges[0] = MakeEdge(&a, &b), t.edges[1] = MakeEdge(&b, &c), t.edges[2] = MakeEdge(&c, &a);
  t.valid = true;
  return t;
}

void DrawRows(const Pixmap& dst, const Triangle& t, const Texture& tex, uint32_t opacity, bool bilinear) {
  SpanFn span = PickSpan(bilinear, t.s.perspective);
  for (int y = t.top; y < t.bottom; ++y) {
    int first, last;
    float yc = y + 0.5f;
    if (RowSpan(t.edges, yc, dst.width, first, last)) span(dst.Row(y), first, last, yc, t.s, tex, opacity);
  }
}

bool SamePlane(const Plane& p, const Plane& q) { return p.at == q.at && p.dx == q.dx && p.dy == q.dy; }

}  // namespace

void RasterTriangle(const Pixmap& dst, const RasterVertex& a, const RasterVertex& b,
                    const RasterVertex& c, const Texture& tex, int opacity, bool bilinear) {
  if (opacity <= 0 || !tex.pixels) return;
  Triangle t = Prepare(dst, a, b, c);
  if (t.valid) DrawRows(dst, t, tex, uint32_t(std::min(opacity, 255)), bilinear);
}

void RasterQuad(const Pixmap& dst, const RasterVertex (&q)[4], const Texture& tex, int opacity,
                bool bilinear) {
  if (opacity <= 0 || !tex.pixels) return;
  const uint32_t o = uint32_t(std::min(opacity, 255));
  const Triangle halves[2] = {Prepare(dst, q[0], q[1], q[2]), Prepare(dst, q[0], q[2], q[3])};
  const Setup &s0 = halves[0].s, &s1 = halves[1].s;
  // A flat quad whose halves share one mapping (an upright card at one depth): each
  // row is drawn as one span instead of two that meet on the diagonal.
  bool onePlane = halves[0].valid && halves[1].valid && !s0.perspective && !s1.perspective &&
                  SamePlane(s0.w, s1.w) && SamePlane(s0.uw, s1.uw) && SamePlane(s0.vw, s1.vw);
  if (!onePlane) {
    for (const Triangle& t : halves)
      if (t.valid) DrawRows(dst, t, tex, o, bilinear);
    return;
  }
  SpanFn span = PickSpan(bilinear, false);
  const int top = std::min(halves[0].top, halves[1].top);
  const int bottom = std::max(halves[0].bottom, halves[1].bottom);
  for (int y = top; y < bottom; ++y) {
    int first[2], last[2];
    bool has[2];
    float yc = y + 0.5f;
    for (int i = 0; i < 2; ++i) has[i] = RowSpan(halves[i].edges, yc, dst.width, first[i], last[i]);
    if (has[0] && has[1] && (last[0] == first[1] || last[1] == first[0])) {
      span(dst.Row(y), std::min(first[0], first[1]), std::max(last[0], last[1]), yc, s0, tex, o);
      continue;
    }
    for (int i = 0; i < 2; ++i)
      if (has[i]) span(dst.Row(y), first[i], last[i], yc, s0, tex, o);
  }
}

}  // namespace velva::gfx
