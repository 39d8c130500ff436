// The committed pictures: the wizard's side picture and header icon read by
// the decoders the wizard uses, and the game's icon at its four sizes.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gfx/bmp_reader.h"
#include "platform/gfx/ico_reader.h"
#include "platform/gfx/image.h"

using namespace velva::gfx;

namespace {

// PACKAGING_DIR is pasted in as a string literal, so every picture path below is that folder plus
// a slash plus a name relative to it.
const std::string kPackaging = PACKAGING_DIR "/";

// Reads the whole file as bytes; a file that cannot be opened gives an empty vector, which the
// format checks below then reject.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Little-endian 16-bit field: bytes 0x18 0x00 give 24. at() throws instead of reading past a short
// file.
uint32_t Le16(const std::vector<uint8_t>& b, size_t at) { return b.at(at) | b.at(at + 1) << 8; }

// Pixels are stored row by row, so (x, y) sits at y * width + x; there is no bounds check.
Pixel At(const Image* image, int x, int y) { return ImagePixels(image)[y * ImageWidth(image) + x]; }

TEST(SetupPictures, SidePictureIsA130By300TrueColourBitmap) {
  const std::vector<uint8_t> bytes = ReadBytes(kPackaging + "side.bmp");
  ASSERT_TRUE(IsBmpFile(bytes));
  // Offset 28 is the bit count in a BMP: a 14-byte file header, then 14 bytes into the info
  // header. 24 means true colour with no palette.
  EXPECT_EQ(Le16(bytes, 28), 24u) << "bits per pixel";
  std::string error;
  Image* image = DecodeBmp(bytes, &error);
  ASSERT_NE(image, nullptr) << error;
  EXPECT_EQ(ImageWidth(image), 130);
  EXPECT_EQ(ImageHeight(image), 300);
  // The table shows through at the top: green, brighter than it is red or blue.
  const Pixel top = At(image, 3, 100);
  EXPECT_GT(Green(top), Red(top) + 40);
  EXPECT_GT(Green(top), Blue(top) + 40);
  FreeImage(image);
}

TEST(SetupPictures, HeaderIconHas32And16PixelEntriesWithAlpha) {
  const std::vector<uint8_t> bytes = ReadBytes(kPackaging + "header.ico");
  ASSERT_TRUE(IsIconFile(bytes));
  // An ICO file starts with reserved, type and count fields of two bytes each, so the entry count
  // sits at offset 4.
  ASSERT_EQ(Le16(bytes, 4), 2u) << "entries";
  for (int size : {32, 16}) {
    SCOPED_TRACE(size);
    bool listed = false;
    for (size_t entry = 0; entry < 2; ++entry) {
      // Directory entries follow the 6-byte header, 16 bytes each. The entry's first byte is its
      // width, and offset 6 within it is its bit count.
      const size_t at = 6 + 16 * entry;
      if (bytes[at] != size) continue;
      listed = true;
      EXPECT_EQ(Le16(bytes, at + 6), 32u) << "bits per pixel";
    }
    EXPECT_TRUE(listed);
    std::string error;
    Image* image = DecodeIco(bytes, size, &error);
    ASSERT_NE(image, nullptr) << error;
    EXPECT_EQ(ImageWidth(image), size);
    EXPECT_EQ(ImageHeight(image), size);
    // The corner pixel must be fully transparent and the centre fully opaque.
    EXPECT_EQ(Alpha(At(image, 0, 0)), 0) << "rounded corner";
    EXPECT_EQ(Alpha(At(image, size / 2, size / 2)), 255);
    FreeImage(image);
  }
}

TEST(SetupPictures, GameIconAtFourSizes) {
  for (int size : {48, 64, 128, 256}) {
    SCOPED_TRACE(size);
    const std::vector<uint8_t> bytes =
        ReadBytes(kPackaging + "icons/velvadeck_" + std::to_string(size) + ".png");
    Image* image = DecodePng(bytes.data(), bytes.size());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(ImageWidth(image), size);
    EXPECT_EQ(ImageHeight(image), size);
    EXPECT_EQ(Alpha(At(image, 0, 0)), 0);
    EXPECT_EQ(Alpha(At(image, size / 2, size / 2)), 255);
    FreeImage(image);
  }
}

}  // namespace
