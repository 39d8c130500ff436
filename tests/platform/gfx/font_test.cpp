// Fonts: the fixed family fallbacks, text width, missing families, text on outputs.
#include <gtest/gtest.h>

#include "platform/gfx/gfx.h"

using namespace velva::gfx;

namespace {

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

}  // namespace
