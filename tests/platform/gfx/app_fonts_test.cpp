// Application fonts. On Linux against a fontconfig configuration that knows no
// font at all, so a family resolves only when registration really reached
// fontconfig (every test here runs with that configuration: its own program).
// Windows always has fonts of its own; there a family resolves into the
// folder only when registration reached the renderer's lookup.
#include "platform/gfx/app_fonts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/gfx/font.h"
#include "platform/os/environment.h"

using namespace velva::gfx;
namespace fs = std::filesystem;

namespace {

const fs::path kBebas = fs::path(VELVA_TEST_FONT_DIR) / "BebasNeue-Bold.otf";
const fs::path kLiberation = fs::path(VELVA_TEST_FONT_DIR) / "LiberationSans-Regular.ttf";

void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

// A scratch folder, and fontconfig pointed at an empty configuration before
// its first use in this process.
class AppFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / (std::string("velva_app_fonts_") + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
#ifndef _WIN32  // fontconfig's configuration
    const fs::path config = fs::temp_directory_path() / "velva_app_fonts_empty.conf";
    WriteText(config, "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
    ASSERT_TRUE(velva::os::SetEnvironmentVariable("FONTCONFIG_FILE", config.string()));
#endif
    ASSERT_TRUE(fs::exists(kBebas) && fs::exists(kLiberation)) << "font packages missing";
  }
  void TearDown() override {
    ForgetApplicationFonts();
    std::error_code inUse;  // Windows keeps the files of opened fonts open
    fs::remove_all(dir_, inUse);
  }

  // Whether font was opened from a file in the scratch folder.
  bool FromFolder(const Font* font) const {
    return !FontFile(font).empty() && fs::path(FontFile(font)).parent_path() == dir_;
  }

  fs::path dir_;
};

TEST_F(AppFonts, FoldersWithoutFontFilesAddNothing) {
  fs::create_directories(dir_ / "sub");
  fs::copy_file(kLiberation, dir_ / "sub" / "LiberationSans-Regular.ttf");  // not followed
  std::error_code noLinks;  // where the system lets us make one
  fs::create_symlink(kLiberation, dir_ / "link.ttf", noLinks);               // not followed
  WriteText(dir_ / "notes.txt", "no font");
  WriteText(dir_ / "broken.ttf", "not a font either");
  const std::string cases[] = {"", "fonts/", (dir_ / "missing").string(), dir_.string(),
                               (dir_ / "notes.txt").string()};
  for (const std::string& folder : cases) EXPECT_EQ(UseApplicationFonts(folder), 0) << folder;
}

TEST_F(AppFonts, RegisteredFileIsTheOneTheFamilyResolvesTo) {
#ifndef _WIN32
  ASSERT_EQ(OpenFont("Impact", 24), nullptr) << "the empty configuration still knows fonts";
#endif
  EXPECT_FALSE(FromFolder(OpenFont("Impact", 24)));
  const fs::path copy = dir_ / "BebasNeue-Bold.OTF";
  fs::copy_file(kBebas, copy);
  WriteText(dir_ / "setup.ini", "[Setup]\n");
  EXPECT_EQ(UseApplicationFonts(dir_.string() + "/"), 1);
  Font* impact = OpenFont("Impact", 20);
  ASSERT_NE(impact, nullptr);
  EXPECT_EQ(fs::path(FontFile(impact)), copy);
  EXPECT_GT(FontTextWidth(impact, "Velvadeck"), 0);

  // Once forgotten, a font asked for anew no longer leads into the folder.
  ForgetApplicationFonts();
  EXPECT_FALSE(FromFolder(OpenFont("Impact", 30)));
  EXPECT_EQ(OpenFont("Impact", 20), impact) << "an opened font stays usable";
  EXPECT_GT(FontTextWidth(impact, "Velvadeck"), 0);
}

}  // namespace
