// The built-in icons decode at their sizes with a transparent surround and an
// opaque picture, and reach FLTK through the picture loader.
#include <gtest/gtest.h>

#include "setup_common/assets/setup_icons.h"

#include <FL/Fl_RGB_Image.H>

#include <memory>

#include "platform/ui/fltk/picture_file.h"

namespace velva::setup {
namespace {

TEST(SetupIcons, DecodeAtTheirSizes) {
  struct Case {
    const char* name;
    std::span<const uint8_t> png;
    int size;
  } cases[] = {{"installer 32", InstallerIcon32Png(), 32},
               {"installer 16", InstallerIcon16Png(), 16},
               {"uninstaller 32", UninstallerIcon32Png(), 32}};
  for (const Case& c : cases) {
    std::unique_ptr<Fl_RGB_Image> image(ui::LoadPictureBytes(c.png));
    ASSERT_NE(image, nullptr) << c.name;
    EXPECT_EQ(image->w(), c.size) << c.name;
    EXPECT_EQ(image->h(), c.size) << c.name;
    ASSERT_EQ(image->d(), 4) << c.name;
    const uchar* p = reinterpret_cast<const uchar*>(image->data()[0]);
    auto alpha = [&](int x, int y) { return p[(y * c.size + x) * 4 + 3]; };
    EXPECT_EQ(alpha(0, 0), 0) << c.name;
    EXPECT_EQ(alpha(c.size * 6 / 10, c.size * 8 / 10), 255) << c.name;  // the carton's front
  }
  EXPECT_NE(std::vector<uint8_t>(InstallerIcon32Png().begin(), InstallerIcon32Png().end()),
            std::vector<uint8_t>(UninstallerIcon32Png().begin(), UninstallerIcon32Png().end()));
}

}  // namespace
}  // namespace velva::setup
