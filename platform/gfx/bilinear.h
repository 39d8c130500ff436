// Internal to platform/gfx: the bilinear texel arithmetic of 3D sprites. Texels are
// turned into premultiplied colour with alpha (the key colour fully transparent) and
// mixed in 1/256 steps, first down (between two texel rows), then across.
#pragma once

#include <cstdint>

#include "platform/gfx/internal.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velva::gfx {

// Texel as premultiplied colour with alpha: keyed texels are fully transparent.
inline Pixel Premultiply(Pixel p, Pixel key) { return (p & RGB_MASK) == key ? 0 : p | OPAQUE; }

// (a * (256 - f) + b * f) / 256 per channel, truncated; f in 0..256.
inline Pixel Lerp256(Pixel a, Pixel b, uint32_t f) {
  uint32_t nf = 256 - f;
  uint32_t rb = (((a & 0xFF00FF) * nf + (b & 0xFF00FF) * f) >> 8) & 0xFF00FF;
  uint32_t ag = (((a >> 8) & 0xFF00FF) * nf + ((b >> 8) & 0xFF00FF) * f) & 0xFF00FF00;
  return rb | ag;
}

// Weighted mix of four texels (fx, fy in 1/256): p00, p10 on the upper row, p01, p11
// below; premultiplied colour with alpha. The portable reference of Blend4.
inline Pixel Blend4Scalar(Pixel p00, Pixel p10, Pixel p01, Pixel p11, Pixel key, uint32_t fx,
                          uint32_t fy) {
  Pixel left = Lerp256(Premultiply(p00, key), Premultiply(p01, key), fy);
  Pixel right = Lerp256(Premultiply(p10, key), Premultiply(p11, key), fy);
  return Lerp256(left, right, fx);
}

// out[i] = the texels r0[i] and r1[i] mixed down with weight fy, for i < count; the
// first step of Blend4Scalar, so an upright quad mixes each texel column once per row.
inline void MixRowsScalar(const Pixel* r0, const Pixel* r1, int count, Pixel key, uint32_t fy,
                          Pixel* out) {
  for (int i = 0; i < count; ++i) out[i] = Lerp256(Premultiply(r0[i], key), Premultiply(r1[i], key), fy);
}

#if defined(__SSE2__)
namespace sse {

// Four texels premultiplied at once (keyed ones become 0).
inline __m128i Premultiply4(__m128i px, Pixel key) {
  __m128i rgb = _mm_and_si128(px, _mm_set1_epi32(int(RGB_MASK)));
  __m128i keyed = _mm_cmpeq_epi32(rgb, _mm_set1_epi32(int(key)));
  return _mm_andnot_si128(keyed, _mm_or_si128(px, _mm_set1_epi32(int(OPAQUE))));
}

// (a * (256 - f) + b * f) >> 8 on 16-bit lanes; products stay below 65536 because
// channels are <= 255 and the two weights add up to 256.
inline __m128i Lerp16(__m128i a, __m128i b, __m128i f) {
  __m128i nf = _mm_sub_epi16(_mm_set1_epi16(256), f);
  return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, nf), _mm_mullo_epi16(b, f)), 8);
}
inline __m128i Lerp16(__m128i a, __m128i b, uint32_t f) { return Lerp16(a, b, _mm_set1_epi16(short(f))); }

}  // namespace sse
#endif

// Blend4Scalar on SSE2 where available: the same results, bit for bit.
inline Pixel Blend4(Pixel p00, Pixel p10, Pixel p01, Pixel p11, Pixel key, uint32_t fx, uint32_t fy) {
#if defined(__SSE2__)
  __m128i px = sse::Premultiply4(_mm_set_epi32(int(p11), int(p01), int(p10), int(p00)), key);
  const __m128i zero = _mm_setzero_si128();
  __m128i v = sse::Lerp16(_mm_unpacklo_epi8(px, zero), _mm_unpackhi_epi8(px, zero), fy);
  __m128i h = sse::Lerp16(v, _mm_unpackhi_epi64(v, v), fx);
  return Pixel(_mm_cvtsi128_si32(_mm_packus_epi16(h, h)));
#else
  return Blend4Scalar(p00, p10, p01, p11, key, fx, fy);
#endif
}

// MixRowsScalar, four columns at a time on SSE2: the same results, bit for bit.
inline void MixRows(const Pixel* r0, const Pixel* r1, int count, Pixel key, uint32_t fy, Pixel* out) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; i + 4 <= count; i += 4) {
    __m128i a = sse::Premultiply4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + i)), key);
    __m128i b = sse::Premultiply4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + i)), key);
    __m128i lo = sse::Lerp16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), fy);
    __m128i hi = sse::Lerp16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), fy);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
  }
#endif
  MixRowsScalar(r0 + i, r1 + i, count - i, key, fy, out + i);
}


#if defined(__SSE2__)
// Lerp256 on four pixels at once (a, b: four pixels each; f: four 32-bit weights
// 0..256): the same results, bit for bit.
inline __m128i Lerp256x4(__m128i a, __m128i b, __m128i w) {
  const __m128i zero = _mm_setzero_si128();
  // Each weight spread over the four channel lanes of its pixel.
  __m128i wLo = _mm_unpacklo_epi32(w, w), wHi = _mm_unpackhi_epi32(w, w);
  wLo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(wLo, 0), 0);
  wHi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(wHi, 0), 0);
  __m128i lo = sse::Lerp16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), wLo);
  __m128i hi = sse::Lerp16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), wHi);
  return _mm_packus_epi16(lo, hi);
}

// Lerp255 on four opaque pixels at once (src over dst with weight a 0..255): the
// same results, bit for bit.
inline __m128i Lerp255x4(__m128i dst, __m128i src, uint32_t a) {
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
  const __m128i wa = _mm_set1_epi16(short(a)), wd = _mm_set1_epi16(short(255 - a));
  // Rounded x / 255 as (t + t / 256) / 256 with t = x + 128; all below 65536.
  auto mix = [&](__m128i d, __m128i s) {
    __m128i t = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s, wa), _mm_mullo_epi16(d, wd)), half);
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
  };
  __m128i lo = mix(_mm_unpacklo_epi8(dst, zero), _mm_unpacklo_epi8(src, zero));
  __m128i hi = mix(_mm_unpackhi_epi8(dst, zero), _mm_unpackhi_epi8(src, zero));
  return _mm_or_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(int(OPAQUE)));
}
#endif

}  // namespace velva::gfx
