// Images: PNG round trip with alpha, broken PNG data, rectangles cut from images.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/gfx/gfx.h"

using namespace velva::gfx;

namespace {

// Reads the whole file as bytes; a file that cannot be opened gives an empty vector, which the
// fixture check relies on.
std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Each test passes its own name, so the tests write to different files in the system temporary
// folder.
std::filesystem::path TempPng(const char* name) {
  return std::filesystem::temp_directory_path() / (std::string("gfx_test_") + name + ".png");
}

// All 15 channel values stay between 0 and 255. Pixel 0 is RGBA(0, 255, 0, 0), so an exact round
// trip also shows that colour is kept under full transparency.
TEST(Image, PngRoundTripKeepsColourAndAlpha) {
  Image* img = CreateImage(5, 3);
  for (int i = 0; i < 15; ++i) ImagePixels(img)[i] = RGBA(i * 17, 255 - i * 9, i * 3, i * 18);
  auto path = TempPng("roundtrip");
  ASSERT_TRUE(SaveImagePng(img, path.string()));
  std::vector<uint8_t> data = ReadFile(path);
  Image* back = DecodePng(data.data(), data.size());
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(ImageWidth(back), 5);
  ASSERT_EQ(ImageHeight(back), 3);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(ImagePixels(back)[i], ImagePixels(img)[i]) << "pixel " << i;
  std::filesystem::remove(path);
  FreeImage(img);
  FreeImage(back);
}

// The pattern behind pictures/pattern_rgba.png and pattern_rgb.png, which the
// libpng build wrote: every channel varies, alpha runs through 0 and 255.
constexpr int kPatternWidth = 37, kPatternHeight = 23;
// Alpha is 0 at the origin and reaches 255 where x + y is 51.
Pixel PatternPixel(int x, int y) { return RGBA(x * 7, y * 11, x * y, (x + y) * 5); }

// Every system's PNG writer gives the same bytes for the same pixels (libpng
// here, the imaging component on Windows, which adds the sRGB chunk libpng
// writes), and each reads the other's files back to the same pixels.
TEST(Image, PngFilesAreTheSameOnEverySystem) {
  // Built row by row from the top, the order decoded pixels come in and the order WritePng reads
  // with a stride of the width.
  std::vector<Pixel> pattern;
  for (int y = 0; y < kPatternHeight; ++y)
    for (int x = 0; x < kPatternWidth; ++x) pattern.push_back(PatternPixel(x, y));
  const std::filesystem::path data = VELVA_TEST_DATA_DIR;
  for (bool withAlpha : {true, false}) {
    SCOPED_TRACE(withAlpha ? "RGBA" : "RGB");
    const std::vector<uint8_t> fixture =
        ReadFile(data / "pictures" / (withAlpha ? "pattern_rgba.png" : "pattern_rgb.png"));
    ASSERT_FALSE(fixture.empty());
    auto path = TempPng("pattern");
    ASSERT_TRUE(WritePng(path.string(), pattern.data(), kPatternWidth, kPatternHeight,
                         kPatternWidth, withAlpha));
    // The written bytes must equal the stored fixture exactly, not merely decode to the same
    // pixels.
    EXPECT_EQ(ReadFile(path), fixture);
    std::filesystem::remove(path);

    Image* back = DecodePng(fixture.data(), fixture.size());
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(ImageWidth(back), kPatternWidth);
    ASSERT_EQ(ImageHeight(back), kPatternHeight);
    int wrong = 0;
    for (size_t i = 0; i < pattern.size(); ++i)
      wrong += ImagePixels(back)[i] != (withAlpha ? pattern[i] : pattern[i] | 0xFF000000u);
    EXPECT_EQ(wrong, 0);
    FreeImage(back);
  }
}

// 8-bit colour types other than RGB(A) — 1-bit and 8-bit grey, grey with a
// transparent value, grey with alpha, a 4-bit palette with alpha — decode to the
// pixels libpng gave for them (png_types/*.rgba.png, written from its result).
TEST(Image, PngColourTypesDecodeAsLibpngDecodesThem) {
  const std::filesystem::path folder = std::filesystem::path(VELVA_TEST_DATA_DIR) / "pictures" / "png_types";
  // Each file is paired with an RGBA file of the expected pixels, and both go through the same
  // decoder.
  for (const char* name : {"gray1", "gray_trns", "graya8", "pal4"}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> png = ReadFile(folder / (std::string(name) + ".png"));
    const std::vector<uint8_t> rgba = ReadFile(folder / (std::string(name) + ".rgba.png"));
    Image* decoded = DecodePng(png.data(), png.size());
    Image* expected = DecodePng(rgba.data(), rgba.size());
    ASSERT_NE(decoded, nullptr);
    ASSERT_NE(expected, nullptr);
    // Only the pixel counts are compared, which is enough to bound the loop that follows.
    ASSERT_EQ(ImageWidth(decoded) * ImageHeight(decoded), ImageWidth(expected) * ImageHeight(expected));
    for (int i = 0; i < ImageWidth(decoded) * ImageHeight(decoded); ++i)
      EXPECT_EQ(ImagePixels(decoded)[i], ImagePixels(expected)[i]) << "pixel " << i;
    FreeImage(decoded);
    FreeImage(expected);
  }
}

// The screen is cleared to one colour given without alpha, yet the last pixel must read back with
// alpha 255. Saving to a folder that does not exist must fail.
TEST(Image, ScreenshotIsAnOpaqueRgbPng) {
  ClearScreen(RGB(12, 34, 56));
  auto path = TempPng("screen");
  ASSERT_TRUE(SaveScreenPng(path.string()));
  std::vector<uint8_t> data = ReadFile(path);
  Image* back = DecodePng(data.data(), data.size());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(ImageWidth(back), SCREEN_WIDTH);
  EXPECT_EQ(ImagePixels(back)[SCREEN_WIDTH * SCREEN_HEIGHT - 1], RGBA(12, 34, 56, 255));
  std::filesystem::remove(path);
  FreeImage(back);
  EXPECT_FALSE(SaveScreenPng("/nonexistent-folder/x.png"));
}

// A real 4 x 4 PNG supplies bytes to damage. sizeof counts the string's terminating zero, and a
// null pointer with a nonzero size must give no image.
TEST(Image, BrokenPngDataGivesNoImage) {
  Image* img = CreateImage(4, 4);
  auto path = TempPng("broken");
  ASSERT_TRUE(SaveImagePng(img, path.string()));
  std::vector<uint8_t> data = ReadFile(path);
  std::filesystem::remove(path);
  FreeImage(img);
  const uint8_t junk[] = "not a png at all";
  EXPECT_EQ(DecodePng(junk, sizeof junk), nullptr);
  EXPECT_EQ(DecodePng(nullptr, 10), nullptr);
  EXPECT_EQ(DecodePng(data.data(), data.size() / 2), nullptr);  // truncated
  std::vector<uint8_t> bad = data;
  bad[19] = 0x7F;  // width far beyond the limit
  EXPECT_EQ(DecodePng(bad.data(), bad.size()), nullptr);
  EXPECT_EQ(DecodeSpritePng(junk, sizeof junk), nullptr);
}

// Source pixel i has red i, so the red value names the index. A 2 x 2 cut at (2, 1) starts at
// index 1 * 4 + 2 = 6 and ends at 2 * 4 + 3 = 11. The cut at (3, -1) has only its bottom-left
// pixel inside, at source index 3, and the rest are 0. A zero width gives no image.
TEST(Image, GrabCutsARectangleAndPadsOutside) {
  Image* img = CreateImage(4, 4);
  for (int i = 0; i < 16; ++i) ImagePixels(img)[i] = RGBA(i, 0, 0, 255);
  Image* cut = GrabImage(img, 2, 1, 2, 2);
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(ImagePixels(cut)[0], RGBA(6, 0, 0, 255));
  EXPECT_EQ(ImagePixels(cut)[3], RGBA(11, 0, 0, 255));
  Image* edge = GrabImage(img, 3, -1, 2, 2);
  EXPECT_EQ(ImagePixels(edge)[0], 0u);
  EXPECT_EQ(ImagePixels(edge)[2], RGBA(3, 0, 0, 255));
  EXPECT_EQ(ImagePixels(edge)[3], 0u);
  EXPECT_EQ(GrabImage(img, 0, 0, 0, 5), nullptr);
  FreeImage(img);
  FreeImage(cut);
  FreeImage(edge);
}

// One pixel is fully transparent and the other opaque, both grey 90. As a texture sprite, the
// transparent pixel's colour is cleared to 0 and the opaque one keeps its grey; the checks mask
// off the top byte.
TEST(Image, SpriteFromPngIsKeyedWhereTransparent) {
  Image* img = CreateImage(2, 1);
  ImagePixels(img)[0] = RGBA(90, 90, 90, 0);
  ImagePixels(img)[1] = RGBA(90, 90, 90, 255);
  auto path = TempPng("sprite");
  ASSERT_TRUE(SaveImagePng(img, path.string()));
  std::vector<uint8_t> data = ReadFile(path);
  std::filesystem::remove(path);
  Sprite* s = DecodeSpritePng(data.data(), data.size(), SPRITE_TEXTURE);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(SpriteIsTexture(s));
  EXPECT_EQ(SpritePixels(s)[0] & 0xFFFFFF, 0u);
  EXPECT_EQ(SpritePixels(s)[1] & 0xFFFFFF, RGB(90, 90, 90));
  FreeSprite(s);
  FreeImage(img);
}

}  // namespace
