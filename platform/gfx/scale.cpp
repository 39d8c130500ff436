// The surface scaled into the window: nearest for whole factors, bilinear
// otherwise. Bilinear scales each needed source row across once, then mixes
// two such rows down for every output row.
#include "platform/gfx/scale.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gfx/bilinear.h"
#include "platform/gfx/internal.h"

namespace velva::gfx {

namespace {

bool SideInRange(int side) { return side >= 1 && side <= MAX_SIDE; }

// One axis of a bilinear fit: for every output index the first source index
// and the weight (1/256) of the one after it.
struct Taps {
  std::vector<int> first;
  std::vector<uint32_t> weight;
};

// Output pixel centre i + 1/2 maps to source position (i + 1/2) * src / out - 1/2,
// held as the fraction num / den; positions before the first centre clamp to it.
Taps MakeTaps(int src, int out) {
  Taps taps;
  taps.first.resize(out);
  taps.weight.resize(out);
  const int64_t den = 2 * int64_t{out};
  for (int i = 0; i < out; ++i) {
    const int64_t num = (2 * int64_t{i} + 1) * src - out;
    int64_t first = num < 0 ? 0 : num / den;
    uint32_t weight = num < 0 ? 0 : uint32_t((num - first * den) * 256 / den);
    if (first >= src - 1) first = src - 1, weight = 0;
    taps.first[i] = int(first);
    taps.weight[i] = weight;
  }
  return taps;
}

// out[i] = the source pixels first[i] and first[i] + 1 mixed across.
void ScaleRowAcross(const Pixel* row, const Taps& across, Pixel* out) {
  const int count = int(across.first.size());
  int i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= count; i += 4) {
    const int* f = &across.first[i];
    const __m128i a = _mm_set_epi32(int(row[f[3]]), int(row[f[2]]), int(row[f[1]]), int(row[f[0]]));
    const __m128i b = _mm_set_epi32(int(row[f[3] + 1]), int(row[f[2] + 1]), int(row[f[1] + 1]),
                                    int(row[f[0] + 1]));
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&across.weight[i]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), Lerp256x4(a, b, w));
  }
#endif
  for (; i < count; ++i) {
    const int f = across.first[i];
    out[i] = across.weight[i] ? Lerp256(row[f], row[f + 1], across.weight[i]) : row[f];
  }
}

// out[i] = upper[i] and lower[i] mixed down with weight w (1/256).
void MixRowsDown(const Pixel* upper, const Pixel* lower, int count, uint32_t w, Pixel* out) {
  if (w == 0) {
    std::memcpy(out, upper, size_t(count) * sizeof(Pixel));
    return;
  }
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; i + 4 <= count; i += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + i));
    const __m128i lo = sse::Lerp16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), w);
    const __m128i hi = sse::Lerp16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), w);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < count; ++i) out[i] = Lerp256(upper[i], lower[i], w);
}

// The picture part of dst (stride dstWidth) at `fit`, bilinear.
void ScaleBilinear(const Pixel* src, int srcWidth, int srcHeight, Pixel* dst, int dstWidth,
                   const FitRect& fit) {
  const Taps across = MakeTaps(srcWidth, fit.width);
  const Taps down = MakeTaps(srcHeight, fit.height);
  // Two source rows scaled across, kept while output rows still need them.
  std::vector<Pixel> scaled[2] = {std::vector<Pixel>(fit.width), std::vector<Pixel>(fit.width)};
  int held[2] = {-1, -1};
  // Rows are asked for in rising order; the one evicted is never `keep`.
  auto Across = [&](int row, int keep) -> const Pixel* {
    for (int k = 0; k < 2; ++k) {
      if (held[k] == row) return scaled[k].data();
    }
    const int k = held[0] == keep ? 1 : held[1] == keep ? 0 : held[0] < held[1] ? 0 : 1;
    ScaleRowAcross(src + size_t(row) * srcWidth, across, scaled[k].data());
    held[k] = row;
    return scaled[k].data();
  };
  for (int j = 0; j < fit.height; ++j) {
    const int row = down.first[j];
    const uint32_t w = down.weight[j];
    const Pixel* upper = Across(row, -2);  // -2: no row to keep
    const Pixel* lower = w ? Across(row + 1, row) : upper;
    Pixel* out = dst + size_t(fit.y + j) * dstWidth + fit.x;
    MixRowsDown(upper, lower, fit.width, w, out);
  }
}

// Every source pixel k times across (factors other than 2).
void RepeatAcross(const Pixel* row, int srcWidth, int k, Pixel* out) {
  if (k == 1) {
    std::memcpy(out, row, size_t(srcWidth) * sizeof(Pixel));
    return;
  }
  for (int x = 0; x < srcWidth; ++x) std::fill_n(out + size_t(x) * k, k, row[x]);
}

// Factor 2: both output rows of a source row written in one pass.
void DoubleRow(const Pixel* row, int srcWidth, Pixel* upper, Pixel* lower) {
  int x = 0;
#if defined(__SSE2__)
  // The window's copy is written once and read later by the display: aligned
  // rows go straight to memory without being read into the cache first.
  const bool aligned = (reinterpret_cast<uintptr_t>(upper) | reinterpret_cast<uintptr_t>(lower)) % 16 == 0;
  for (; aligned && x + 4 <= srcWidth; x += 4) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
    const __m128i lo = _mm_unpacklo_epi32(p, p), hi = _mm_unpackhi_epi32(p, p);
    _mm_stream_si128(reinterpret_cast<__m128i*>(upper + 2 * x), lo);
    _mm_stream_si128(reinterpret_cast<__m128i*>(upper + 2 * x + 4), hi);
    _mm_stream_si128(reinterpret_cast<__m128i*>(lower + 2 * x), lo);
    _mm_stream_si128(reinterpret_cast<__m128i*>(lower + 2 * x + 4), hi);
  }
  for (; x + 4 <= srcWidth; x += 4) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
    const __m128i lo = _mm_unpacklo_epi32(p, p), hi = _mm_unpackhi_epi32(p, p);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(upper + 2 * x), lo);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(upper + 2 * x + 4), hi);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lower + 2 * x), lo);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lower + 2 * x + 4), hi);
  }
#endif
  for (; x < srcWidth; ++x) upper[2 * x] = upper[2 * x + 1] = lower[2 * x] = lower[2 * x + 1] = row[x];
}

// The picture part of dst at `fit`, every source pixel a k x k block.
void ScaleNearest(const Pixel* src, int srcWidth, int srcHeight, Pixel* dst, int dstWidth,
                  const FitRect& fit, int k) {
  for (int y = 0; y < srcHeight; ++y) {
    const Pixel* row = src + size_t(y) * srcWidth;
    Pixel* first = dst + size_t(fit.y + y * k) * dstWidth + fit.x;
    if (k == 2) {
      DoubleRow(row, srcWidth, first, first + dstWidth);
      continue;
    }
    RepeatAcross(row, srcWidth, k, first);
    for (int i = 1; i < k; ++i) {
      std::memcpy(first + size_t(i) * dstWidth, first, size_t(fit.width) * sizeof(Pixel));
    }
  }
#if defined(__SSE2__)
  _mm_sfence();  // the streamed rows of DoubleRow are complete before anyone reads them
#endif
}

void FillBars(Pixel* dst, int dstWidth, int dstHeight, const FitRect& fit, Pixel bar) {
  for (int y = 0; y < dstHeight; ++y) {
    Pixel* row = dst + size_t(y) * dstWidth;
    if (y < fit.y || y >= fit.y + fit.height) {
      std::fill_n(row, dstWidth, bar);
      continue;
    }
    std::fill_n(row, fit.x, bar);
    std::fill(row + fit.x + fit.width, row + dstWidth, bar);
  }
}

}  // namespace

FitRect FitInside(int srcWidth, int srcHeight, int dstWidth, int dstHeight) {
  if (!SideInRange(srcWidth) || !SideInRange(srcHeight) || !SideInRange(dstWidth) ||
      !SideInRange(dstHeight)) {
    return {};
  }
  FitRect fit;
  // Width decides when dstWidth / srcWidth <= dstHeight / srcHeight; the other
  // side is rounded to the nearest pixel.
  if (int64_t{dstWidth} * srcHeight <= int64_t{dstHeight} * srcWidth) {
    fit.width = dstWidth;
    fit.height = int((2 * int64_t{dstWidth} * srcHeight + srcWidth) / (2 * int64_t{srcWidth}));
  } else {
    fit.height = dstHeight;
    fit.width = int((2 * int64_t{dstHeight} * srcWidth + srcHeight) / (2 * int64_t{srcHeight}));
  }
  fit.width = std::clamp(fit.width, 1, dstWidth);
  fit.height = std::clamp(fit.height, 1, dstHeight);
  fit.x = (dstWidth - fit.width) / 2;
  fit.y = (dstHeight - fit.height) / 2;
  return fit;
}

int WholeFactor(const FitRect& fit, int srcWidth, int srcHeight) {
  if (srcWidth <= 0 || srcHeight <= 0 || fit.width % srcWidth != 0) return 0;
  const int k = fit.width / srcWidth;
  return k >= 1 && fit.height == k * srcHeight ? k : 0;
}

bool ScaleToFit(const Pixel* src, int srcWidth, int srcHeight, Pixel* dst, int dstWidth,
                int dstHeight, Color bar) {
  const FitRect fit = FitInside(srcWidth, srcHeight, dstWidth, dstHeight);
  if (fit.width == 0 || int64_t{dstWidth} * dstHeight > MAX_PIXELS) return false;
  FillBars(dst, dstWidth, dstHeight, fit, (bar & RGB_MASK) | OPAQUE);
  const int k = WholeFactor(fit, srcWidth, srcHeight);
  if (k > 0) {
    ScaleNearest(src, srcWidth, srcHeight, dst, dstWidth, fit, k);
  } else {
    ScaleBilinear(src, srcWidth, srcHeight, dst, dstWidth, fit);
  }
  return true;
}

bool SourcePixelAt(const FitRect& fit, int srcWidth, int srcHeight, int x, int y, int& sx, int& sy) {
  if (fit.width <= 0 || fit.height <= 0 || x < fit.x || y < fit.y || x >= fit.x + fit.width ||
      y >= fit.y + fit.height) {
    return false;
  }
  // floor((x - fit.x + 1/2) * srcWidth / fit.width), likewise down.
  sx = int((2 * int64_t{x - fit.x} + 1) * srcWidth / (2 * int64_t{fit.width}));
  sy = int((2 * int64_t{y - fit.y} + 1) * srcHeight / (2 * int64_t{fit.height}));
  return true;
}

}  // namespace velva::gfx
