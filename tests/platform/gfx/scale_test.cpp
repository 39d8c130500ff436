// The surface shown in a window of another size: where it lands, the copy
// (exact for whole factors, mixed otherwise, bars around it) and the way back
// from a window pixel to the surface pixel it shows.
#include "platform/gfx/scale.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace velva::gfx;

namespace {

constexpr Color BAR = RGB(50, 115, 34);
constexpr Pixel BAR_PIXEL = BAR | 0xFF000000u;

std::vector<Pixel> Noise(int width, int height, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<Pixel> pixels(size_t(width) * height);
  for (Pixel& p : pixels) p = rng() | 0xFF000000u;
  return pixels;
}

struct Fit {
  int dstWidth, dstHeight;
  FitRect expected;
  int whole;
};

TEST(ScaleTest, FitKeepsTheAspectAndCentresThePicture) {
  const Fit fits[] = {
      {800, 600, {0, 0, 800, 600}, 1},       {1600, 1200, {0, 0, 1600, 1200}, 2},
      {1200, 900, {0, 0, 1200, 900}, 0},     {1000, 600, {100, 0, 800, 600}, 1},
      {1600, 1250, {0, 25, 1600, 1200}, 2},  {1001, 751, {0, 0, 1001, 751}, 0},
      {3840, 2049, {554, 0, 2732, 2049}, 0}, {801, 600, {0, 0, 800, 600}, 1},
  };
  for (const Fit& f : fits) {
    const FitRect fit = FitInside(800, 600, f.dstWidth, f.dstHeight);
    EXPECT_EQ(fit.x, f.expected.x) << f.dstWidth << " x " << f.dstHeight;
    EXPECT_EQ(fit.y, f.expected.y) << f.dstWidth << " x " << f.dstHeight;
    EXPECT_EQ(fit.width, f.expected.width) << f.dstWidth << " x " << f.dstHeight;
    EXPECT_EQ(fit.height, f.expected.height) << f.dstWidth << " x " << f.dstHeight;
    EXPECT_EQ(WholeFactor(fit, 800, 600), f.whole) << f.dstWidth << " x " << f.dstHeight;
  }
  for (const int bad : {0, -5, 16385}) {
    EXPECT_EQ(FitInside(800, 600, bad, 600).width, 0) << bad;
    EXPECT_EQ(FitInside(800, bad, 1600, 1200).width, 0) << bad;
  }
}

TEST(ScaleTest, WholeFactorsRepeatEveryPixelExactlyAndBarsTakeTheColour) {
  struct Whole {
    int width, height, k, sideBars;  // bars at the sides, or (0) three rows above and below
  };
  // Odd sizes run the plain paths beside the SSE ones; 40 wide at factor 2
  // gives rows on 16-byte boundaries, which are streamed.
  const Whole cases[] = {{37, 21, 1, 6}, {37, 21, 2, 6}, {37, 21, 3, 0}, {37, 21, 4, 0},
                         {40, 20, 2, 0}, {40, 20, 2, 4}};
  for (const Whole& c : cases) {
    const int w = c.width, h = c.height, k = c.k;
    const std::vector<Pixel> src = Noise(w, h, 1);
    const int dw = w * k + c.sideBars, dh = h * k + (c.sideBars ? 0 : 3);
    std::vector<Pixel> dst(size_t(dw) * dh, 0);
    ASSERT_TRUE(ScaleToFit(src.data(), w, h, dst.data(), dw, dh, BAR));
    const FitRect fit = FitInside(w, h, dw, dh);
    ASSERT_EQ(WholeFactor(fit, w, h), k);
    for (int y = 0; y < dh; ++y) {
      for (int x = 0; x < dw; ++x) {
        int sx = -1, sy = -1;
        const Pixel want = SourcePixelAt(fit, w, h, x, y, sx, sy) ? src[size_t(sy) * w + sx] : BAR_PIXEL;
        ASSERT_EQ(dst[size_t(y) * dw + x], want) << w << " wide, factor " << k << " at " << x << "," << y;
        if (sx >= 0) {
          ASSERT_EQ(sx, (x - fit.x) / k);
        }
      }
    }
  }
}

TEST(ScaleTest, OtherFactorsMixNeighboursWithCentresAligned) {
  // A 2 x 2 picture at 3 x 3: corners keep their pixel, the middle is the mean.
  const Pixel src[4] = {0xFF000000u, 0xFFC8C8C8u, 0xFF646464u, 0xFF0000FFu};
  Pixel dst[9] = {};
  ASSERT_TRUE(ScaleToFit(src, 2, 2, dst, 3, 3, BAR));
  EXPECT_EQ(dst[0], src[0]);
  EXPECT_EQ(dst[2], src[1]);
  EXPECT_EQ(dst[6], src[2]);
  EXPECT_EQ(dst[8], src[3]);
  EXPECT_EQ(dst[1], 0xFF646464u) << "half way between black and 200 grey";
  EXPECT_EQ(dst[4], 0xFF4B4B8Au);

  // An even colour stays even at any factor; nothing is left unwritten.
  std::vector<Pixel> flat(800 * 600, 0xFF336699u);
  for (const auto& [dw, dh] : {std::pair{1200, 900}, {1001, 700}, {2000, 1500}}) {
    std::vector<Pixel> out(size_t(dw) * dh, 0);
    ASSERT_TRUE(ScaleToFit(flat.data(), 800, 600, out.data(), dw, dh, BAR));
    const FitRect fit = FitInside(800, 600, dw, dh);
    for (int y = 0; y < dh; ++y) {
      for (int x = 0; x < dw; ++x) {
        const bool inside = x >= fit.x && x < fit.x + fit.width && y >= fit.y && y < fit.y + fit.height;
        ASSERT_EQ(out[size_t(y) * dw + x], inside ? 0xFF336699u : BAR_PIXEL) << dw << " x " << dh
                                                                              << " at " << x << "," << y;
      }
    }
  }
}

TEST(ScaleTest, MixedPixelsStayWithinTheirNeighbours) {
  // Every output pixel of a 1.5 scale lies between the source pixels around it.
  const int w = 40, h = 30;
  const std::vector<Pixel> src = Noise(w, h, 7);
  std::vector<Pixel> dst(60 * 45);
  ASSERT_TRUE(ScaleToFit(src.data(), w, h, dst.data(), 60, 45, BAR));
  for (int y = 0; y < 45; ++y) {
    for (int x = 0; x < 60; ++x) {
      const int x0 = std::max(0, (2 * x + 1) * w / 120 - 1), y0 = std::max(0, (2 * y + 1) * h / 90 - 1);
      for (int shift = 0; shift < 24; shift += 8) {
        int low = 255, high = 0;
        for (int sy = y0; sy <= std::min(h - 1, y0 + 2); ++sy) {
          for (int sx = x0; sx <= std::min(w - 1, x0 + 2); ++sx) {
            const int v = int(src[size_t(sy) * w + sx] >> shift & 255);
            low = std::min(low, v), high = std::max(high, v);
          }
        }
        const int got = int(dst[size_t(y) * 60 + x] >> shift & 255);
        ASSERT_GE(got, low) << x << "," << y;
        ASSERT_LE(got, high) << x << "," << y;
      }
      ASSERT_EQ(dst[size_t(y) * 60 + x] >> 24, 255u);
    }
  }
}

TEST(ScaleTest, EveryWindowPixelLeadsBackToTheSurfacePixelItShows) {
  for (const auto& [dw, dh] : {std::pair{800, 600}, {1200, 900}, {1600, 1250}, {1001, 777}}) {
    const FitRect fit = FitInside(800, 600, dw, dh);
    // Each surface pixel is reached, in order, from the window pixels over it.
    int lastX = -1;
    for (int x = 0; x < dw; ++x) {
      int sx = 0, sy = 0;
      if (!SourcePixelAt(fit, 800, 600, x, fit.y, sx, sy)) {
        EXPECT_TRUE(x < fit.x || x >= fit.x + fit.width) << x;
        continue;
      }
      EXPECT_TRUE(sx == lastX || sx == lastX + 1) << dw << " x " << dh << " at " << x;
      lastX = sx;
    }
    EXPECT_EQ(lastX, 799) << dw << " x " << dh;
    int sx = 0, sy = 0;
    EXPECT_FALSE(SourcePixelAt(fit, 800, 600, fit.x + fit.width, fit.y, sx, sy));
    EXPECT_FALSE(SourcePixelAt(fit, 800, 600, fit.x, fit.y - 1, sx, sy));
    EXPECT_FALSE(SourcePixelAt(fit, 800, 600, -1, -1, sx, sy));
  }
}

TEST(ScaleTest, SizesOutOfRangeWriteNothing) {
  Pixel src[4] = {}, dst[4] = {1, 2, 3, 4};
  EXPECT_FALSE(ScaleToFit(src, 2, 2, dst, 0, 2, BAR));
  EXPECT_FALSE(ScaleToFit(src, 0, 2, dst, 2, 2, BAR));
  EXPECT_FALSE(ScaleToFit(src, 2, 2, dst, 16385, 1, BAR));
  EXPECT_EQ(dst[0], 1u);
  EXPECT_EQ(dst[3], 4u);
}

}  // namespace
