// Fonts: the fixed family fallbacks, text width, missing families, text on
// outputs, and text drawn as the Linux build draws it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/gfx/app_fonts.h"
#include "platform/gfx/gfx.h"

using namespace velva::gfx;

namespace {

// The fonts the package brings, registered from a folder beside the tests as
// the programs register theirs: Windows knows none of them.
class BundledFonts : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_GT(UseApplicationFonts(VELVA_TEST_FONT_DIR), 0); }
};
const auto* const kBundledFonts = ::testing::AddGlobalTestEnvironment(new BundledFonts);

// Pixels of the sprite that differ from the fill colour.
int Inked(Sprite* s, Color fill) {
  int n = 0;
  for (int i = 0; i < SpriteWidth(s) * SpriteHeight(s); ++i) n += (SpritePixels(s)[i] & 0xFFFFFF) != fill;
  return n;
}

TEST(Font, KnownFamiliesResolveToTheFixedFonts) {
  struct Case { const char* family; const char* file; } cases[] = {
      {"Times New Roman", "LiberationSerif-Regular"}, {"Arial", "LiberationSans-Regular"},
      {"Arial Black", "LiberationSans-Bold"},         {"Impact", "BebasNeue-Bold"},
      {"MS Sans Serif", "LiberationSans-Regular"},    {"System", "LiberationSans-Bold"},
      {"arial", "LiberationSans-Regular"}};
  for (const Case& c : cases) {
    Font* f = OpenFont(c.family, 12);
    ASSERT_NE(f, nullptr) << c.family;
    EXPECT_NE(FontFile(f).find(c.file), std::string::npos) << c.family << " -> " << FontFile(f);
  }
}

TEST(Font, SizeIsPointsAt96Dpi) {
  // 24 points = 32 pixel em; the line is a bit taller than the em.
  Font* f = OpenFont("Arial", 24);
  EXPECT_GE(FontHeight(f), 32);
  EXPECT_LE(FontHeight(f), 40);
  EXPECT_LT(FontHeight(OpenFont("Arial", 9)), FontHeight(f));
}

TEST(Font, TextWidthGrowsWithTheText) {
  Font* f = LoadFont(3, "Arial", 10);
  ASSERT_EQ(FontID(3), f);
  EXPECT_EQ(FontID(7), nullptr);
  EXPECT_EQ(FontID(0), nullptr);
  DrawingFont(f);
  EXPECT_EQ(TextWidth(""), 0);
  int one = TextWidth("W"), two = TextWidth("WW"), word = TextWidth("Wiederholen");
  EXPECT_GT(one, 0);
  EXPECT_EQ(two, 2 * one);
  EXPECT_GT(word, two);
  EXPECT_GT(TextWidth("Über"), TextWidth("ber"));  // UTF-8 umlaut counts as one letter
  DrawingFont(nullptr);
  EXPECT_EQ(TextWidth("W"), 0);
}

TEST(Font, MissingFamilyStillDraws) {
  Font* f = OpenFont("No Such Family 1234", 12);
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(FontFile(f).empty());
  Sprite* s = CreateSprite(120, 30);
  ASSERT_TRUE(StartDrawing(SpriteOutput(s)));
  DrawingFont(f);
  DrawingMode(MODE_TRANSPARENT);
  int right = DrawText(2, 2, "Hallo", RGB(255, 255, 255));
  StopDrawing();
  EXPECT_EQ(right, 2 + FontTextWidth(f, "Hallo"));
  EXPECT_GT(Inked(s, 0), 20);
  FreeSprite(s);
}

TEST(Font, TransparentAndOpaqueBackgrounds) {
  Font* f = OpenFont("Arial Black", 12);
  Sprite* s = CreateSprite(100, 30);
  ASSERT_TRUE(StartDrawing(SpriteOutput(s)));
  DrawingFont(f);
  Box(0, 0, 100, 30, RGB(0, 128, 0));
  DrawingMode(MODE_TRANSPARENT);
  FrontColor(RGB(255, 255, 255));
  DrawText(0, 0, "I");
  // The cell right of the glyph keeps the background in transparent mode...
  int w = TextWidth("I");
  EXPECT_EQ(PixelAt(w - 1, 1), RGB(0, 128, 0));
  DrawingMode(MODE_OPAQUE);
  BackColor(RGB(9, 9, 9));
  DrawText(0, 0, "I");
  // ...and takes the back colour in opaque mode, over the whole line height.
  EXPECT_EQ(PixelAt(w - 1, 1), RGB(9, 9, 9));
  EXPECT_EQ(PixelAt(w - 1, TextHeight() - 1), RGB(9, 9, 9));
  EXPECT_EQ(PixelAt(w, 1), RGB(0, 128, 0));
  EXPECT_EQ(PixelAt(0, TextHeight()), RGB(0, 128, 0));
  StopDrawing();
  FreeSprite(s);
}

TEST(Font, TextIsClippedAtTheOutputEdges) {
  Font* f = OpenFont("Impact", 54);
  Image* img = CreateImage(20, 20);
  ASSERT_TRUE(StartDrawing(ImageOutput(img)));
  DrawingFont(f);
  DrawingMode(MODE_OPAQUE);
  for (auto [x, y] : {std::pair{-30, -30}, {10, 10}, {-5, 15}, {15, -40}}) DrawText(x, y, "K10", RGB(255, 0, 0));
  StopDrawing();
  int red = 0;
  for (int i = 0; i < 400; ++i) red += Red(ImagePixels(img)[i]) == 255 && Alpha(ImagePixels(img)[i]) == 255;
  EXPECT_GT(red, 0);
  FreeImage(img);
}

// Each family of the table at a few sizes, black on white, as the test below
// and pictures/text_lines.png (written by the FreeType build) draw it.
Image* DrawTextLines() {
  struct Line { const char* family; int points; int flags; } lines[] = {
      {"Arial", 10, FONT_NORMAL}, {"Arial", 12, FONT_BOLD}, {"Arial Black", 12, FONT_NORMAL},
      {"Times New Roman", 14, FONT_NORMAL}, {"Impact", 20, FONT_NORMAL},
      {"MS Sans Serif", 8, FONT_NORMAL}, {"System", 9, FONT_NORMAL}};
  Image* img = CreateImage(300, 160);
  if (!StartDrawing(ImageOutput(img))) return img;
  Box(0, 0, 300, 160, RGB(255, 255, 255));
  DrawingMode(MODE_TRANSPARENT);
  int y = 1;
  for (const Line& line : lines) {
    DrawingFont(OpenFont(line.family, line.points, line.flags));
    DrawText(2, y, "Velvadeck: Über 5 Spiele, ÄÖÜ äöü ß", RGB(0, 0, 0));
    y += TextHeight();
  }
  StopDrawing();
  return img;
}

// Every system draws the bundled fonts as FreeType does: DirectWrite under
// Wine gives the same pixels; the tolerance leaves room for another grayscale
// rasteriser, not for a line or a glyph out of place (that changes far more).
TEST(Font, TextLooksTheSameOnEverySystem) {
  std::ifstream in(std::filesystem::path(VELVA_TEST_DATA_DIR) / "pictures" / "text_lines.png",
                   std::ios::binary);
  const std::vector<char> png{std::istreambuf_iterator<char>(in), {}};
  Image* expected = DecodePng(png.data(), png.size());
  ASSERT_NE(expected, nullptr);
  Image* drawn = DrawTextLines();
  ASSERT_EQ(ImageWidth(drawn), ImageWidth(expected));
  ASSERT_EQ(ImageHeight(drawn), ImageHeight(expected));
  const int pixels = ImageWidth(drawn) * ImageHeight(drawn);
  int apart = 0, largest = 0;
  for (int i = 0; i < pixels; ++i) {
    const Pixel a = ImagePixels(drawn)[i], b = ImagePixels(expected)[i];
    const int d = std::max({std::abs(Red(a) - Red(b)), std::abs(Green(a) - Green(b)),
                            std::abs(Blue(a) - Blue(b))});
    largest = std::max(largest, d);
    apart += d > 32;
  }
  EXPECT_LE(apart, pixels / 100) << "largest difference " << largest;
  FreeImage(drawn);
  FreeImage(expected);
}

}  // namespace
