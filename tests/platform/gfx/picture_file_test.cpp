// Picture files read by content on every system: bitmaps, icons and PNG by
// our own readers whatever the file is called, JPEG and GIF by the system's
// decoders where the renderer has them (Windows); unreadable files give none.
#include "platform/gfx/picture_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace velva::gfx {
namespace {

#ifdef _WIN32
constexpr bool kSystemDecoders = true;
#else
constexpr bool kSystemDecoders = false;  // the FLTK views read JPEG and GIF there
#endif

std::string Data(const std::string& name) { return std::string(VELVA_TEST_DATA_DIR) + "/pictures/" + name; }

TEST(PictureFile, FormatsByContent) {
  const struct {
    const char* file;
    bool systemFormat;
    int width, height, x, y;
    uint32_t rgb;
    int tolerance;  // JPEG is lossy
  } cases[] = {
      {"side.bmp", false, 13, 30, 12, 0, 0xFF0080, 0},
      {"header.ico", false, 32, 32, 31, 0, 0xFF0080, 0},
      {"picture.png", false, 20, 10, 1, 0, 0x00C80C, 0},
      {"bitmap_named.ico", false, 5, 4, 0, 0, 0xC81E1E, 0},
      {"png_named.bmp", false, 3, 3, 2, 2, 0xFFFF00, 0},
      {"photo.jpg", true, 24, 16, 0, 0, 0xFA0000, 24},
      {"small.gif", true, 2, 2, 1, 0, 0x0000FF, 0},
  };
  for (const auto& c : cases) {
    Image* image = ReadPictureFile(Data(c.file), 32);
    if (c.systemFormat && !kSystemDecoders) {
      EXPECT_EQ(image, nullptr) << c.file;
      FreeImage(image);
      continue;
    }
    ASSERT_NE(image, nullptr) << c.file;
    EXPECT_EQ(ImageWidth(image), c.width) << c.file;
    EXPECT_EQ(ImageHeight(image), c.height) << c.file;
    const Pixel p = ImagePixels(image)[c.y * ImageWidth(image) + c.x];
    EXPECT_NEAR(Red(p), int(c.rgb >> 16 & 255), c.tolerance) << c.file;
    EXPECT_NEAR(Green(p), int(c.rgb >> 8 & 255), c.tolerance) << c.file;
    EXPECT_NEAR(Blue(p), int(c.rgb & 255), c.tolerance) << c.file;
    FreeImage(image);
  }
}

TEST(PictureFile, UnreadableFilesGiveNoPicture) {
  for (const char* file : {"truncated.bmp", "huge.bmp", "huge.jpg", "broken.gif", "empty.png", "missing.bmp"})
    EXPECT_EQ(ReadPictureFile(Data(file), 32), nullptr) << file;
  EXPECT_EQ(ReadPictureFile(VELVA_TEST_DATA_DIR, 32), nullptr);
}

}  // namespace
}  // namespace velva::gfx
