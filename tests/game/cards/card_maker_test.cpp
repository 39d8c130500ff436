/*
 * Tests the card pictures that CreateAllCards builds once for the suite. It checks texture sizes,
 * transparent corners, text colours and the centre text's position in the textures. It also checks
 * the tilt kept by the draw variants and what DrawCard paints on the screen. Colours are compared
 * with the top byte masked off.
 */
#include "game/cards/card_maker.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/gfx/gfx.h"

using namespace velva::game;
namespace gfx = velva::gfx;

namespace {

class CardMakerTest : public ::testing::Test {
 protected:
  // Built once for all tests, which read the textures; the draw tests change only the records'
  // positions and angles.
  static void SetUpTestSuite() {
    SuperSprite3DInit();
    CreateAllCards();
  }

  // Rows are CARD_IMAGE_WIDTH texels apart. The mask keeps the 24 colour bits, so alpha does not
  // take part in comparisons.
  static gfx::Color Texel(int index, int x, int y) {
    const gfx::Sprite* texture = gfx::Sprite3DTexture(CardSprite3D[index]);
    return gfx::SpritePixels(texture)[y * CARD_IMAGE_WIDTH + x] & 0xffffff;
  }

  static int CountTexels(int index, gfx::Color colour) {
    int n = 0;
    for (int y = 0; y < CARD_IMAGE_HEIGHT; ++y)
      for (int x = 0; x < CARD_IMAGE_WIDTH; ++x) n += Texel(index, x, y) == colour;
    return n;
  }

  // Leftmost column holding the text colour in the rows of the centre text.
  static int CentreTextLeft(int index, gfx::Color colour) {
    // Columns are the outer loop, so the first hit is the leftmost column; the result is -1 when
    // the colour is absent.
    for (int x = 0; x < CARD_IMAGE_WIDTH; ++x)
      for (int y = 45; y < 100; ++y)
        if (Texel(index, x, y) == colour) return x;
    return -1;
  }

  // The screen buffer is read as 800 pixels wide.
  static gfx::Color Screen(int x, int y) { return gfx::ScreenPixels()[y * 800 + x] & 0xffffff; }

  static constexpr gfx::Color kTable = gfx::RGB(0, 128, 0);
};

}  // namespace

// Rank indexes 0..12 have texts, 13 gives "*", and both the empty cell and the empty foundation
// show the back.
TEST(CardRankText, NamesEveryRankAndNothingElse) {
  EXPECT_STREQ(CardRankText(0), "A");
  EXPECT_STREQ(CardRankText(9), "10");
  EXPECT_STREQ(CardRankText(10), "B");
  EXPECT_STREQ(CardRankText(12), "K");
  EXPECT_STREQ(CardRankText(13), "*");
  EXPECT_EQ(EmptyCellCard(), CARD_BACK);
  EXPECT_EQ(EmptyFoundationCard(), CARD_BACK);
}

TEST_F(CardMakerTest, EveryPictureIsBuiltWithKeyedCorners) {
  EXPECT_EQ(gfx::CurrentSprite3DQuality(), gfx::FILTER_BILINEAR);
  for (int i = 0; i <= CARD_BACK; ++i) {
    ASSERT_NE(CardSprite3D[i], nullptr) << i;
    ASSERT_NE(CardSuperSprite[i], nullptr) << i;
    EXPECT_EQ(CardSuperSprite[i]->sprite, CardSprite3D[i]);
    EXPECT_EQ(CardSuperSprite[i]->width, CARD_WIDTH);
    const gfx::Sprite* texture = gfx::Sprite3DTexture(CardSprite3D[i]);
    ASSERT_EQ(gfx::SpriteWidth(texture), CARD_IMAGE_WIDTH) << i;
    ASSERT_EQ(gfx::SpriteHeight(texture), CARD_IMAGE_HEIGHT) << i;
    // These texels must have colour 0 in every picture, the back included.
    for (auto [x, y] : {std::pair{0, 0}, {99, 0}, {0, 149}, {99, 149}, {1, 1}, {50, 0}})
      EXPECT_EQ(Texel(i, x, y), 0u) << "card " << i << " at " << x << "," << y;
  }
  for (int suit = 0; suit < 4; ++suit) {
    EXPECT_EQ(gfx::ImageWidth(SuitImage[suit].big), 53);
    EXPECT_EQ(gfx::ImageHeight(SuitImage[suit].small), 34);
  }
}

TEST_F(CardMakerTest, FacesUseTheSuitTextColourAndAVisibleShadow) {
  for (int suit = 0; suit < 4; ++suit) {
    // Index suit * 13 + 12 is each suit's rank 12, "K". Suits 0 and 3 must use only the black text
    // colour, the others only the red one.
    const int card = suit * 13 + 12;
    const bool black = suit == 0 || suit == 3;
    EXPECT_GT(CountTexels(card, black ? CARD_TEXT_BLACK : CARD_TEXT_RED), 20) << "suit " << suit;
    EXPECT_EQ(CountTexels(card, black ? CARD_TEXT_RED : CARD_TEXT_BLACK), 0) << "suit " << suit;
    EXPECT_GT(CountTexels(card, CARD_TEXT_SHADOW), 20) << "suit " << suit;
  }
}

// The centre text's ink starts where the font puts it when the text is drawn
// at x = 25, except for "10", which is drawn 6 pixels further left.
TEST_F(CardMakerTest, OnlyTheTenMovesItsCentreTextLeft) {
  // The reference text is drawn with this font into a white scratch image at x = 0, and the first
  // column holding the red text colour is found there.
  gfx::Font* centre = gfx::OpenFont("Impact", 54);
  for (int rank0 : {0, 3, 8, 9, 12}) {
    const std::string text = CardRankText(rank0);
    gfx::Image* scratch = gfx::CreateImage(100, 150);
    gfx::StartDrawing(gfx::ImageOutput(scratch));
    gfx::Box(0, 0, 100, 150, gfx::RGB(255, 255, 255));
    gfx::DrawingMode(gfx::MODE_TRANSPARENT);
    gfx::DrawingFont(centre);
    gfx::DrawText(0, 25, text, CARD_TEXT_RED);
    gfx::StopDrawing();
    int ink = -1;
    for (int x = 0; x < 100 && ink < 0; ++x)
      for (int y = 45; y < 100; ++y)
        if ((gfx::ImagePixels(scratch)[y * 100 + x] & 0xffffff) == CARD_TEXT_RED) {
          ink = x;
          break;
        }
    gfx::FreeImage(scratch);
    ASSERT_GE(ink, 0) << text;
    // Cards 26..38 are suit 2, which is red. With ink at column 3, the centre text must start at
    // 28, or at 22 for "10".
    EXPECT_EQ(CentreTextLeft(26 + rank0, CARD_TEXT_RED), (rank0 == 9 ? 19 : 25) + ink) << text;
  }
}

TEST_F(CardMakerTest, DimmedAndAlphaKeepTheTilt) {
  // A final 1 tilts the card, and DrawCardDimmed keeps the tilt, -25 degrees in radians. It places
  // the record at x 236, the card's centre (200 + 36). After DrawCard with 0, DrawCardAlpha keeps
  // angle 0.
  DrawCard(5, 100, 100, 1);
  DrawCardDimmed(5, 200, 100);
  EXPECT_NEAR(CardSuperSprite[5]->angles.z, -25.0f * 3.1415927f / 180.0f, 1e-6);
  EXPECT_FLOAT_EQ(CardSuperSprite[5]->position.x, 236.0f);
  DrawCard(5, 100, 100, 0);
  DrawCardAlpha(5, 100, 100, 40);
  EXPECT_EQ(CardSuperSprite[5]->angles.z, 0.0f);
}

TEST_F(CardMakerTest, DrawnCardShowsItsFaceButNotItsCorners) {
  // Draws a flat card and a half-size back in one 3D pass on a green table, then samples pixels
  // inside the projected shapes, at their corners and just outside them.
  gfx::ClearScreen(kTable);
  gfx::Start3D();
  DrawCard(0, 100, 100, 0);
  DrawCardScaled(CARD_BACK, 400, 400, 50);
  gfx::Stop3D();
  // Card at depth 600: 96.2 .. 165.4 by 96.2 .. 188.5 on screen.
  EXPECT_NE(Screen(130, 170), kTable);
  // The corner pixels of the projected bounds must still show the table, as the card's corners are
  // transparent.
  EXPECT_EQ(Screen(96, 96), kTable) << "rounded corner drawn";
  EXPECT_EQ(Screen(164, 187), kTable) << "rounded corner drawn";
  EXPECT_EQ(Screen(95, 140), kTable);
  // Scaled back: 36 x 48 at (400, 400), flat.
  EXPECT_NE(Screen(418, 424), kTable);
  EXPECT_EQ(Screen(437, 424), kTable);
  EXPECT_EQ(Screen(418, 449), kTable);
}
