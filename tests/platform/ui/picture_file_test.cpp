// Picture files for the installer's windows, each format recognised by its
// content whatever the file is called; unreadable files give no picture.
#include <gtest/gtest.h>

#include "platform/ui/fltk/picture_file.h"

#include <FL/Fl_RGB_Image.H>

#include <memory>
#include <string>

namespace velva::ui {
namespace {

// VELVA_TEST_DATA_DIR is a path given when the tests are built; the pictures lie in a sub-folder
// of it.
std::string Data(const std::string& name) {
  return std::string(VELVA_TEST_DATA_DIR) + "/pictures/" + name;
}

// The picture's pixel at (x, y) as 0xRRGGBB (alpha left out).
uint32_t Rgb(const Fl_RGB_Image& image, int x, int y) {
  // Rows are ld() bytes apart when it is set, else w() * d(); for example a 13-wide picture with 3
  // channels has rows of 39 bytes.
  const uchar* p = reinterpret_cast<const uchar*>(image.data()[0]) +
                   (y * (image.ld() ? image.ld() : image.w() * image.d())) + x * image.d();
  // One or two channels mean grey: the first byte is copied into red, green and blue, so 0x80
  // gives 0x808080.
  if (image.d() < 3) return uint32_t{p[0]} * 0x010101;
  return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
}

// bitmap_named.ico and png_named.bmp have the wrong extensions on purpose; they must load by what
// the bytes are.
TEST(PictureFile, FormatsByContent) {
  struct Case {
    const char* file;
    int width, height;
    int x, y;
    uint32_t rgb;
    int tolerance;  // JPEG is lossy
  } cases[] = {
      {"side.bmp", 13, 30, 12, 0, 0xFF0080, 0},
      {"header.ico", 32, 32, 31, 0, 0xFF0080, 0},
      {"picture.png", 20, 10, 1, 0, 0x00C80C, 0},
      {"photo.jpg", 24, 16, 0, 0, 0xFA0000, 24},
      {"small.gif", 2, 2, 1, 0, 0x0000FF, 0},
      {"bitmap_named.ico", 5, 4, 0, 0, 0xC81E1E, 0},
      {"png_named.bmp", 3, 3, 2, 2, 0xFFFF00, 0},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Fl_RGB_Image> image(LoadPictureFile(Data(c.file)));
    ASSERT_NE(image, nullptr) << c.file;
    EXPECT_EQ(image->w(), c.width) << c.file;
    EXPECT_EQ(image->h(), c.height) << c.file;
    const uint32_t got = Rgb(*image, c.x, c.y);
    // Each channel is compared on its own within the case's tolerance, so JPEG's small colour
    // shifts pass while other formats must match exactly.
    for (int shift : {16, 8, 0})
      EXPECT_NEAR(int(got >> shift & 255), int(c.rgb >> shift & 255), c.tolerance)
          << c.file << std::hex << " got " << got;
  }
}

TEST(PictureFile, IconMaskIsTransparent) {
  std::unique_ptr<Fl_RGB_Image> image(LoadPictureFile(Data("header.ico")));
  ASSERT_NE(image, nullptr);
  // Four channels are needed, because the mask can only show up as alpha.
  ASSERT_EQ(image->d(), 4);
  const uchar* p = reinterpret_cast<const uchar*>(image->data()[0]);
  // The alpha byte of pixel (5, 5) is at (5 * 32 + 5) * 4 + 3 = 663 in a 32-wide picture with 4
  // bytes per pixel.
  EXPECT_EQ(p[(5 * 32 + 5) * 4 + 3], 0);    // on the masked diagonal
  EXPECT_EQ(p[(5 * 32 + 6) * 4 + 3], 255);  // beside it
}

TEST(PictureFile, UnreadableFilesGiveNoPicture) {
  // Covers cut-off and oversized data, a broken GIF, an empty file and a missing file; each must
  // give a null pointer and not a partial picture.
  for (const char* file : {"truncated.bmp", "huge.bmp", "huge.jpg", "broken.gif", "empty.png", "missing.bmp"})
    EXPECT_EQ(std::unique_ptr<Fl_RGB_Image>(LoadPictureFile(Data(file))), nullptr) << file;
  // A folder in place of a file also gives no picture.
  EXPECT_EQ(std::unique_ptr<Fl_RGB_Image>(LoadPictureFile(VELVA_TEST_DATA_DIR)), nullptr);
}

}  // namespace
}  // namespace velva::ui
