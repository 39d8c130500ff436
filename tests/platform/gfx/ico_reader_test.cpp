// Icons: which entry is chosen for 32 x 32, DIB entries with AND mask or
// alpha, PNG entries, damaged entries falling back to the next best; and the
// format probe that guards FLTK's JPEG and GIF readers.
#include "platform/gfx/ico_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/gfx/picture_probe.h"
#include "tests/platform/gfx/picture_builder.h"

namespace velva::gfx {
namespace {

using namespace testing;

// An entry of one colour, so the chosen one can be told by its first pixel.
IconImage Entry(int size, int bitCount, Pixel colour) {
  // The spec keeps the default compression, bottom-up rows and 40-byte header, so only the depth
  // varies.
  DibSpec spec{bitCount};
  // Depths of 8 or less index a two-entry palette, black then the colour, so every pixel is stored
  // as index 1.
  if (bitCount <= 8) spec.palette = {RGBA(0, 0, 0, 255), colour};
  // No AND mask bits are set, so the entry is opaque throughout.
  return {size, size, bitCount, IconDib(Filled(size, size, colour), spec, {})};
}

// Distinct for each i, with every channel in range while i is at most 25; Colour(3), for example,
// is RGBA(30, 225, 21, 255).
Pixel Colour(int i) { return RGBA(10 * i, 255 - 10 * i, 7 * i, 255); }

struct Chosen {
  int width = 0;
  Pixel first = 0;
};

// Asks for 32 pixels. EXPECT rather than ASSERT lets the caller's checks still run, and a null
// image gives a first pixel of 0.
Chosen Decode(const Bytes& ico) {
  std::string error;
  Image* image = DecodeIco(ico, 32, &error);
  EXPECT_NE(image, nullptr) << error;
  Chosen c{ImageWidth(image), image ? ImagePixels(image)[0] : 0};
  FreeImage(image);
  return c;
}

// First case: three 32-pixel entries differ only in depth, and the 32-bit one beats both the 48
// and the 16. Second: no entry is 32, so 48 is preferred to 64, and between the two 48s, 8 bits
// beats 4. Third: only smaller entries exist, so the larger of them, 24, is taken.
TEST(IcoReader, ChoosesTheBestEntryFor32) {
  struct Case {
    const char* what;
    std::vector<IconImage> entries;
    int width;
    Pixel colour;
  } cases[] = {
      {"exact size, deepest colour", {Entry(16, 8, Colour(1)), Entry(32, 4, Colour(2)), Entry(32, 32, Colour(3)),
        Entry(48, 32, Colour(4)), Entry(32, 8, Colour(5))}, 32, Colour(3)},
      {"nearest larger", {Entry(16, 32, Colour(1)), Entry(64, 32, Colour(2)), Entry(48, 8, Colour(3)),
        Entry(48, 4, Colour(4))}, 48, Colour(3)},
      {"nearest smaller when none is larger", {Entry(16, 32, Colour(1)), Entry(24, 4, Colour(2))}, 24, Colour(2)},
      {"one entry", {Entry(16, 1, Colour(9))}, 16, Colour(9)},
  };
  for (const Case& c : cases) {
    const Chosen chosen = Decode(IcoFile(c.entries));
    EXPECT_EQ(chosen.width, c.width) << c.what;
    EXPECT_EQ(chosen.first, c.colour) << c.what;
  }
}

// The mask marks the top-left and bottom-right pixels transparent; masked output keeps them red
// but with alpha 0. In the second case all alpha is zero, which counts as no alpha, so the mask
// decides and the other pixels get alpha 255. In the third, the half-alpha pixels sit under set
// mask bits yet keep alpha 128, so stored alpha overrides the mask.
TEST(IcoReader, AndMaskAndAlpha) {
  const Pixel red = RGBA(255, 0, 0, 255), half = RGBA(0, 0, 255, 128);
  const Grid grid = {{red, red}, {red, red}};
  const std::vector<std::vector<bool>> mask = {{true, false}, {false, true}};
  const Grid masked = {{RGBA(255, 0, 0, 0), red}, {red, RGBA(255, 0, 0, 0)}};
  struct Case {
    const char* what;
    Grid in;
    int bitCount;
    Grid out;
  } cases[] = {
      {"24 bit through the mask", grid, 24, masked},
      {"32 bit without alpha through the mask", {{RGBA(255, 0, 0, 0), RGBA(255, 0, 0, 0)},
       {RGBA(255, 0, 0, 0), RGBA(255, 0, 0, 0)}}, 32, masked},
      {"32 bit alpha wins over the mask", {{half, red}, {red, half}}, 32, {{half, red}, {red, half}}},
  };
  for (const Case& c : cases) {
    // Every case is a single 2 x 2 entry at its own depth with the same AND mask.
    Image* image = DecodeIco(IcoFile({{2, 2, c.bitCount, IconDib(c.in, {c.bitCount}, mask)}}));
    ASSERT_NE(image, nullptr) << c.what;
    const Pixel* p = ImagePixels(image);
    EXPECT_EQ((Grid{{p[0], p[1]}, {p[2], p[3]}}), c.out) << c.what;
    FreeImage(image);
  }
}

// The PNG is written to disk and read back as bytes because the entry must hold a whole PNG file.
// The 8-bit entry of the same size comes first, so choosing the PNG shows that depth decides among
// equal sizes; a first pixel with alpha 200 shows the PNG's own alpha survives.
TEST(IcoReader, PngEntry) {
  const Pixel teal = RGBA(0, 128, 128, 200);
  const std::vector<Pixel> pixels(32 * 32, teal);
  const std::filesystem::path png = std::filesystem::temp_directory_path() / "velva_icon_entry.png";
  ASSERT_TRUE(WritePng(png.string(), pixels.data(), 32, 32, 32, true));
  std::ifstream in(png, std::ios::binary);
  const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();  // Windows removes no file that is still open
  std::filesystem::remove(png);
  const Chosen chosen = Decode(IcoFile({Entry(32, 8, Colour(1)), {32, 32, 32, bytes}}));
  EXPECT_EQ(chosen.width, 32);
  EXPECT_EQ(chosen.first, teal);
}

// Both 32-pixel entries are unreadable. The DIB keeps its 40-byte header but only 20 of its 4096
// colour bytes, and the other has a PNG signature followed by three junk bytes. The reader must
// pass over both and return the 16-pixel entry.
TEST(IcoReader, DamagedBestEntryFallsBackToTheNext) {
  IconImage broken = Entry(32, 32, Colour(1));
  broken.data.resize(60);  // header, then the pixels are cut off
  IconImage badPng = {32, 32, 32, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1, 2, 3}};
  const Chosen chosen = Decode(IcoFile({broken, badPng, Entry(16, 4, Colour(2))}));
  EXPECT_EQ(chosen.width, 16);
  EXPECT_EQ(chosen.first, Colour(2));
}

// Offsets follow the ICO layout. The 6-byte header holds the reserved word, the type and the
// count. The only directory entry starts at 6, with its data size at 14 and data offset at 18. The
// DIB begins at 22 with its header size, its width 4 bytes in and its compression 16 bytes in.
// Each damage must give no image and a non-empty message.
TEST(IcoReader, RefusesDamagedAndHostileFiles) {
  const Bytes good = IcoFile({Entry(32, 8, Colour(1))});
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
    bool wide;
  } damages[] = {
      {"reserved word", 0, 1, false},
      {"type 3", 2, 3, false},
      {"no entries", 4, 0, false},
      {"more entries than the file holds", 4, 4000, false},
      {"data beyond the end", 6 + 12, 0xFFFFFFF0, true},
      {"data size wraps", 6 + 8, 0xFFFFFFFF, true},
      {"DIB width of a million", 22 + 4, 1000000, true},
      {"DIB with RLE", 22 + 16, 1, true},
      {"DIB header size 0", 22, 0, true},
  };
  for (const Case& d : damages) {
    Bytes ico = good;
    if (d.wide) Le32(ico, d.at, d.value);
    else Le16(ico, d.at, d.value);
    std::string error;
    Image* image = DecodeIco(ico, 32, &error);
    EXPECT_EQ(image, nullptr) << d.what;
    EXPECT_NE(error, "") << d.what;
    FreeImage(image);
  }
  // Every prefix shorter than the whole file must also be refused, from empty up to one byte
  // short, including those that keep all headers but lose pixel bytes.
  for (size_t length = 0; length < good.size(); ++length) {
    Image* image = DecodeIco(std::span(good.data(), length));
    EXPECT_EQ(image, nullptr) << "cut to " << length;
    FreeImage(image);
  }
}

// In the PNG, IHDR gives a big-endian width of 0x100 = 256 and height 200. The JPEG skips a 4-byte
// APP0 segment and an 0xFF fill byte to reach a frame header with height 90 and width 0x12C = 300;
// the end marker makes it complete. The GIF screen is 10 x 10, but its image starts 5 pixels in
// and is 200 wide, so the probed width is 205. BMP and icon are recognised but get no size and are
// not allowed.
TEST(PictureProbe, FormatsAndSizesFromHeaders) {
  const Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                     0, 0, 1, 0, 0, 0, 0, 200};
  const Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 1, 2, 0xFF, 0xFF, 0xC2, 0, 11, 8, 0, 90, 1, 44, 3,
                      0xFF, 0xDA, 0, 2, 0x12, 0xFF, 0x00, 0xFF, 0xD9};
  const Bytes jpegCut(jpeg.begin(), jpeg.end() - 2);
  const Bytes jpegNoFrame = {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 1, 2, 0xFF, 0xDA, 0, 4};
  const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 10, 0, 10, 0, 0x80, 0, 0, 1, 2, 3, 4, 5, 6,
                     0x21, 0xF9, 4, 0, 0, 0, 0, 0, 0x2C, 5, 0, 0, 0, 200, 0, 3, 0, 0, 2, 2, 0x44, 1, 0, 0x3B};
  const Bytes gifCut(gif.begin(), gif.end() - 3);
  const Bytes huge = {'G', 'I', 'F', '8', '7', 'a', 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0};
  struct Case {
    const char* what;
    Bytes bytes;
    PictureFormat format;
    int width, height;
    bool allowed, complete;
  } cases[] = {
      {"PNG", png, PictureFormat::Png, 256, 200, true, true},
      {"JPEG after an APP0 segment and fill", jpeg, PictureFormat::Jpeg, 300, 90, true, true},
      {"JPEG cut before its end marker", jpegCut, PictureFormat::Jpeg, 300, 90, true, false},
      {"JPEG without a frame header", jpegNoFrame, PictureFormat::Jpeg, 0, 0, false, false},
      {"GIF image wider than its screen", gif, PictureFormat::Gif, 205, 10, true, true},
      {"GIF cut inside its data blocks", gifCut, PictureFormat::Gif, 205, 10, true, false},
      {"GIF of 65535 x 65535", huge, PictureFormat::Gif, 65535, 65535, false, false},
      {"BMP", {'B', 'M'}, PictureFormat::Bmp, 0, 0, false, false},
      {"icon", IcoFile({Entry(16, 4, Colour(1))}), PictureFormat::Icon, 0, 0, false, false},
      {"text", {'h', 'i'}, PictureFormat::Unknown, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    const PictureProbe probe = ProbePicture(c.bytes);
    EXPECT_EQ(probe.format, c.format) << c.what;
    EXPECT_EQ(probe.width, c.width) << c.what;
    EXPECT_EQ(probe.height, c.height) << c.what;
    EXPECT_EQ(ProbedSizeAllowed(probe), c.allowed) << c.what;
    EXPECT_EQ(probe.complete, c.complete) << c.what;
  }
}

}  // namespace
}  // namespace velva::gfx
