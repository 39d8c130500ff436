// The bilinear texel arithmetic: the SSE2 forms must give exactly the portable
// results, since cards must look the same on every CPU.
#include "platform/gfx/bilinear.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace velva::gfx;

namespace {

constexpr Pixel KEY = 0x00FF00FF;  // magenta
// Extremes, the key colour (with and without alpha bits set) and ordinary texels.
const Pixel TEXELS[] = {0x00000000, 0xFFFFFFFF, KEY, 0xFFFF00FF, 0xFF0000FF,
                        0x80123456, 0xFFFEFDFC, 0x00FF00FE};
const uint32_t WEIGHTS[] = {0, 1, 127, 128, 255};

TEST(BilinearTest, Blend4MatchesTheScalarMixForEveryTexelAndWeightCombination) {
  for (Pixel a : TEXELS)
    for (Pixel b : TEXELS)
      for (Pixel c : TEXELS)
        for (Pixel d : TEXELS)
          for (uint32_t fx : WEIGHTS)
            for (uint32_t fy : WEIGHTS)
              ASSERT_EQ(Blend4(a, b, c, d, KEY, fx, fy), Blend4Scalar(a, b, c, d, KEY, fx, fy))
                  << std::hex << a << ' ' << b << ' ' << c << ' ' << d << std::dec << " fx=" << fx
                  << " fy=" << fy;
}

TEST(BilinearTest, KeyedTexelsAreTransparentAndUniformTexelsStayUnchanged) {
  EXPECT_EQ(Blend4Scalar(KEY, KEY, KEY, KEY, KEY, 77, 200), 0u);
  EXPECT_EQ(Blend4Scalar(0x00123456, 0x00123456, 0x00123456, 0x00123456, KEY, 255, 1), 0xFF123456u);
  // Half a white texel beside a keyed one: half covered, premultiplied.
  EXPECT_EQ(Blend4Scalar(0x00FFFFFF, KEY, 0x00FFFFFF, KEY, KEY, 128, 0), 0x7F7F7F7Fu);
}

std::vector<Pixel> RandomPixels(std::mt19937& rng, size_t n) {
  std::vector<Pixel> out(n);
  for (Pixel& p : out) {
    p = rng();
    if (rng() % 4 == 0) p = KEY | (p & OPAQUE);  // plenty of keyed texels
  }
  return out;
}

TEST(BilinearTest, MixRowsMatchesTheScalarMixForEveryLengthAndWeight) {
  std::mt19937 rng(7);
  for (int count = 0; count <= 13; ++count)  // whole groups of four and every tail
    for (uint32_t fy : WEIGHTS) {
      std::vector<Pixel> r0 = RandomPixels(rng, 13), r1 = RandomPixels(rng, 13);
      std::vector<Pixel> fast(14, 0xDEADBEEF), slow(14, 0xDEADBEEF);
      MixRows(r0.data(), r1.data(), count, KEY, fy, fast.data());
      MixRowsScalar(r0.data(), r1.data(), count, KEY, fy, slow.data());
      ASSERT_EQ(fast, slow) << "count=" << count << " fy=" << fy;  // nothing past count either
    }
}

#if defined(__SSE2__)
std::vector<Pixel> Unpack(__m128i v) {
  std::vector<Pixel> out(4);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out.data()), v);
  return out;
}
__m128i Pack(const std::vector<Pixel>& p, size_t at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p.data() + at));
}

TEST(BilinearTest, FourPixelMixesMatchTheirOnePixelForms) {
  std::mt19937 rng(11);
  std::vector<Pixel> a = RandomPixels(rng, 400), b = RandomPixels(rng, 400);
  for (size_t i = 0; i < 16; ++i) a[i] = TEXELS[i % 8], b[i] = TEXELS[(i * 3) % 8];
  for (size_t at = 0; at < a.size(); at += 4) {
    std::vector<Pixel> f = {uint32_t(at % 257), uint32_t(rng() % 257), 0, 256};
    std::vector<Pixel> across = Unpack(Lerp256x4(Pack(a, at), Pack(b, at), Pack(f, 0)));
    uint32_t weight = uint32_t(at % 256);
    std::vector<Pixel> blended = Unpack(Lerp255x4(Pack(a, at), Pack(b, at), weight));
    for (size_t k = 0; k < 4; ++k) {
      ASSERT_EQ(across[k], Lerp256(a[at + k], b[at + k], f[k])) << "at " << at + k;
      ASSERT_EQ(blended[k], Lerp255(a[at + k], b[at + k], weight)) << "at " << at + k;
    }
  }
}
#endif

}  // namespace
