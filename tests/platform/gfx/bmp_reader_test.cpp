// Windows bitmaps: a table of every depth and header form in both
// orientations, run-length encoded pixels, and damaged or hostile files.
#include "platform/gfx/bmp_reader.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "tests/platform/gfx/picture_builder.h"

namespace velva::gfx {
namespace {

using namespace testing;

// Opaque primaries, white, black and yellow are the colours the tables use; kClear is what the
// run-length cases expect where no run wrote a pixel.
const Pixel kRed = RGBA(255, 0, 0, 255), kGreen = RGBA(0, 255, 0, 255), kBlue = RGBA(0, 0, 255, 255);
const Pixel kWhite = RGBA(255, 255, 255, 255), kBlack = RGBA(0, 0, 0, 255);
const Pixel kYellow = RGBA(255, 255, 0, 255), kClear = RGBA(0, 0, 0, 0);

// 3 x 2 (odd width, so rows are padded) in six colours every depth can hold.
const Grid kSix = {{kRed, kGreen, kBlue}, {kWhite, kBlack, kYellow}};
// Only black and white, so it fits the two-colour palette the 1-bit case gives it.
const Grid kTwo = {{kBlack, kWhite, kWhite}, {kWhite, kBlack, kBlack}};

// Each pixel becomes eight hex digits and a space for failure messages, and a null image gives an
// empty string; twelve bytes hold the nine characters and the terminator.
std::string Show(const Image* image) {
  std::string s;
  for (int i = 0; image && i < ImageWidth(image) * ImageHeight(image); ++i) {
    char px[12];
    std::snprintf(px, sizeof px, "%08X ", ImagePixels(image)[i]);
    s += px;
  }
  return s;
}

// A null image or a wrong size fails before any pixel is read, since a failed ASSERT returns from
// this function. The decoded pixels are copied into a grid of the expected shape, so one
// comparison reports the whole picture.
void ExpectImage(const Image* image, const Grid& grid, const std::string& what) {
  ASSERT_NE(image, nullptr) << what;
  ASSERT_EQ(ImageWidth(image), int(grid[0].size())) << what;
  ASSERT_EQ(ImageHeight(image), int(grid.size())) << what;
  Grid shown = grid;
  for (size_t y = 0; y < grid.size(); ++y)
    for (size_t x = 0; x < grid[0].size(); ++x) shown[y][x] = ImagePixels(image)[y * grid[0].size() + x];
  EXPECT_EQ(shown, grid) << what << ": " << Show(image);
}

struct FormatCase {
  const char* name;
  DibSpec spec;
  const Grid* grid;
};

// Each brace list gives bit count, compression, orientation, header size, palette and masks in
// that order, with compression 3 being the standard bit-fields mode. Each file is built from the
// grid, so a wrong depth, mask, header form or row order shows up as mismatched pixels.
TEST(BmpReader, EveryDepthBothOrientations) {
  const std::vector<Pixel> six = {kRed, kGreen, kBlue, kWhite, kBlack, kYellow};
  const FormatCase cases[] = {
      {"1 bit", {1, 0, false, 40, {kBlack, kWhite}}, &kTwo},
      {"4 bit", {4, 0, false, 40, six}, &kSix},
      {"8 bit", {8, 0, false, 40, six}, &kSix},
      {"8 bit, core header", {8, 0, false, 12, six}, &kSix},
      {"16 bit 555", {16}, &kSix},
      {"16 bit 565 bit fields", {16, 3, false, 40, {}, {0xF800, 0x07E0, 0x001F}}, &kSix},
      {"16 bit 565 in a V3 header", {16, 3, false, 56, {}, {0xF800, 0x07E0, 0x001F, 0}}, &kSix},
      {"24 bit", {24}, &kSix},
      {"24 bit, core header", {24, 0, false, 12}, &kSix},
      {"24 bit, V5 header", {24, 0, false, 124}, &kSix},
      {"32 bit", {32}, &kSix},
      {"32 bit bit fields", {32, 3, false, 40, {}, {0xFF, 0xFF00, 0xFF0000}}, &kSix},
  };
  for (const FormatCase& c : cases) {
    for (bool topDown : {false, true}) {
      if (topDown && c.spec.headerSize == 12) continue;  // the core header has no sign
      // This is a copy because the table is const and each orientation sets its own flag.
      DibSpec spec = c.spec;
      spec.topDown = topDown;
      const std::string what = std::string(c.name) + (topDown ? ", top-down" : ", bottom-up");
      std::string error;
      Image* image = DecodeBmp(EncodeBmp(*c.grid, spec), &error);
      EXPECT_EQ(error, "") << what;
      ExpectImage(image, *c.grid, what);
      FreeImage(image);
    }
  }
}

TEST(BmpReader, ChannelsScaleToEightBits) {
  // 565: five and six bits spread over 0..255; a 4-bit alpha field is kept.
  const Grid mid = {{RGBA(132, 130, 66, 255)}};
  Image* image = DecodeBmp(EncodeBmp(mid, {16, 3, false, 40, {}, {0xF800, 0x07E0, 0x001F}}));
  ExpectImage(image, {{RGBA(132, 130, 66, 255)}}, "565");
  FreeImage(image);
  const Grid translucent = {{RGBA(255, 0, 0, 136), RGBA(0, 0, 255, 255)}};
  // Compression 6 is alpha bit fields. Alpha 136 is 8 of 15 in four bits and scales back to 136,
  // just as 15 scales back to 255.
  image = DecodeBmp(EncodeBmp(translucent, {16, 6, false, 40, {}, {0x0F00, 0x00F0, 0x000F, 0xF000}}));
  ExpectImage(image, translucent, "4444 with alpha");
  FreeImage(image);
}

TEST(BmpReader, AlphaOnlyWithAnAlphaMask) {
  const Grid translucent = {{RGBA(255, 0, 0, 128), RGBA(0, 255, 0, 0)}};
  const Grid opaque = {{RGBA(255, 0, 0, 255), RGBA(0, 255, 0, 255)}};
  const Grid invisible = {{RGBA(255, 0, 0, 0), RGBA(0, 255, 0, 0)}};
  // These are the masks for eight bits each of red, green and blue, with alpha in the top byte.
  const std::vector<uint32_t> argb = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
  struct Case {
    const char* what;
    const Grid* in;
    DibSpec spec;
    const Grid* out;
  } cases[] = {
      {"plain 32 bit ignores the fourth byte", &translucent, {32}, &opaque},
      {"V4 header with an alpha mask", &translucent, {32, 3, false, 108, {}, argb}, &translucent},
      {"alpha bit fields", &translucent, {32, 6, false, 40, {}, argb}, &translucent},
      {"all alpha zero shows opaque", &invisible, {32, 3, false, 108, {}, argb}, &opaque},
  };
  for (const Case& c : cases) {
    Image* image = DecodeBmp(EncodeBmp(*c.in, c.spec));
    ExpectImage(image, *c.out, c.what);
    FreeImage(image);
  }
}

// It builds a run-length file, using compression 1 (RLE8) for 8 bits and 2 (RLE4) otherwise. The
// palette has index 1 green, 2 blue and 3 white, and the given bytes become the pixel data.
Bytes RleBmp(int bitCount, int width, int height, const Bytes& data) {
  DibSpec spec{bitCount, uint32_t(bitCount == 8 ? 1 : 2), false, 40, {kRed, kGreen, kBlue, kWhite}};
  Bytes dib = EncodeDib(Filled(width, height, kRed), spec);
  dib.resize(40 + 16);  // header and palette; the rows are replaced by the runs
  // Offset 20 of the info header is the pixel data size, which now counts the appended runs.
  Le32(dib, 20, uint32_t(data.size()));
  dib.insert(dib.end(), data.begin(), data.end());
  // The pixel offset sits right after the 14-byte file header, the 40-byte header and the 16-byte
  // palette.
  return BmpFile(dib, 14 + 40 + 16);
}

// In the first case the bottom row comes first: a literal of indices 1, 2, 3 plus a pad byte, a
// run of one green, then end of line. Next, a delta of 2 leaves two pixels clear, followed by a
// run of two green and the end mark. In the third case, runs past the last row and a missing end
// mark still decode without an error.
TEST(BmpReader, RunLengthEncoded) {
  struct Case {
    const char* what;
    int bitCount, width, height;
    Bytes data;
    Grid expected;
  } cases[] = {
      {"RLE8 runs, literal, end of line, delta, end",
       8, 4, 2,
       {0, 3, 1, 2, 3, 0, 1, 1, 0, 0, 0, 2, 2, 0, 2, 1, 0, 1},
       {{kClear, kClear, kGreen, kGreen}, {kGreen, kBlue, kWhite, kGreen}}},
      {"RLE4 alternating run and literal", 4, 4, 2,
       {4, 0x12, 0, 0, 0, 3, 0x12, 0x30, 0, 1},
       {{kGreen, kBlue, kWhite, kClear}, {kGreen, kBlue, kGreen, kBlue}}},
      {"runs past the row and the last line are clipped", 8, 2, 1,
       {200, 2, 0, 0, 0, 0, 5, 1, 0, 2, 255, 255, 7, 1},
       {{kBlue, kBlue}}},
      {"literal cut short ends the picture", 8, 3, 1,
       {1, 1, 0, 5, 2},
       {{kGreen, kClear, kClear}}},
  };
  for (const Case& c : cases) {
    std::string error;
    Image* image = DecodeBmp(RleBmp(c.bitCount, c.width, c.height, c.data), &error);
    EXPECT_EQ(error, "") << c.what;
    ExpectImage(image, c.expected, c.what);
    FreeImage(image);
  }
}

TEST(BmpReader, PaletteIndexBeyondThePaletteIsBlack) {
  Bytes bmp = EncodeBmp({{kRed, kGreen}}, {8, 0, false, 40, {kRed, kGreen}});
  bmp.back() = 0, bmp[bmp.size() - 3] = 200;  // pixel 1 -> index 200 of 2
  Image* image = DecodeBmp(bmp);
  ExpectImage(image, {{kRed, kBlack}}, "index 200");
  FreeImage(image);
}

// Offset 10 holds the pixel offset. Pointed past the end, it makes the decoder read the rows that
// follow the palette instead of failing.
TEST(BmpReader, PixelOffsetOutsideTheFileFallsBackBehindThePalette) {
  Bytes bmp = EncodeBmp(kSix, {8, 0, false, 40, {kRed, kGreen, kBlue, kWhite, kBlack, kYellow}});
  Le32(bmp, 10, 0xFFFFFFF0);
  Image* image = DecodeBmp(bmp);
  ExpectImage(image, kSix, "offset beyond the end");
  FreeImage(image);
}

// Each damage writes one little-endian field of a valid 24-bit file, 16 bits wide when width is 2
// and 32 bits otherwise. The offsets are 14 header size, 18 width, 22 height, 28 bits per pixel
// and 30 compression, where 4 is the standard JPEG code and 1 is RLE8.
TEST(BmpReader, RefusesDamagedAndHostileFiles) {
  const Bytes good = EncodeBmp(kSix, {24});
  struct Case {
    const char* what;
    size_t at;
    int width;
    uint32_t value;
  } damages[] = {
      {"no magic", 0, 2, 0x4D41},
      {"header size 0", 14, 4, 0},
      {"header size 200", 14, 4, 200},
      {"width 0", 18, 4, 0},
      {"negative width", 18, 4, uint32_t(-3)},
      {"width above the side limit", 18, 4, 16385},
      {"height 0", 22, 4, 0},
      {"most negative height", 22, 4, uint32_t(INT_MIN)},
      {"16384 x 16384 is too many pixels", 18, 4, 16384},
      {"2 bits per pixel", 28, 2, 2},
      {"64 bits per pixel", 28, 2, 64},
      {"embedded JPEG", 30, 4, 4},
      {"RLE8 on 24 bits", 30, 4, 1},
  };
  for (const Case& d : damages) {
    Bytes bmp = good;
    if (d.width == 2) Le16(bmp, d.at, d.value);
    else Le32(bmp, d.at, d.value);
    // For this case the table sets the width and this line sets the height, so each side is within
    // the limit but their product is not.
    if (std::string(d.what).find("16384 x") == 0) Le32(bmp, 22, 16384);
    std::string error;
    Image* image = DecodeBmp(bmp, &error);
    EXPECT_EQ(image, nullptr) << d.what;
    EXPECT_NE(error, "") << d.what;
    FreeImage(image);
  }
  // Every cut of the valid file, down to zero bytes, must give no image.
  for (size_t length = 0; length < good.size(); ++length) {
    Image* image = DecodeBmp(std::span(good.data(), length));
    EXPECT_EQ(image, nullptr) << "cut to " << length;
    FreeImage(image);
  }
  // Run-length data is refused when the height is negative, which means top-down.
  Bytes rleTopDown = RleBmp(8, 2, 1, {2, 1, 0, 1});
  Le32(rleTopDown, 22, uint32_t(-1));
  EXPECT_EQ(DecodeBmp(rleTopDown), nullptr);
}

}  // namespace
}  // namespace velva::gfx
