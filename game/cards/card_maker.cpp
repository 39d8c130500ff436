/*
 * Builds the 53 card pictures and draws them. CreateAllCards drops the earlier sprites and cuts
 * the four suit symbols out of the two sheets. For each suit and rank it copies the blank face,
 * stamps symbols and rank text on it, and turns the result into a texture sprite wrapped in a
 * SuperSprite3D record. The back comes straight from its PNG. The Draw calls only position, rotate
 * and show those records, so CreateAllCards must run before any of them.
 */
#include "game/cards/card_maker.h"

#include <string>

#include "game/assets/card_assets.h"
#include "platform/gfx/drawing.h"
#include "platform/gfx/font.h"
#include "platform/gfx/image.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/sprite3d.h"

namespace velva::game {

std::array<SuitImages, 4> SuitImage{};
std::array<gfx::Sprite3D*, 53> CardSprite3D{};
std::array<SuperSprite3D*, 53> CardSuperSprite{};

namespace {

constexpr int kBigW = 53, kBigH = 69;
constexpr int kSmallW = 26, kSmallH = 34;
// Cell of each suit (Kreuz, Karo, Herz, Pik) in the 2 x 2 sheets, in cell units:
// the sheets hold diamond, heart on top and spade, club below.
constexpr int kCellColumn[4] = {1, 0, 1, 0};
// Suit 0 therefore sits at column 1, row 1, so its big symbol's top-left is at (53, 69); suit 1 is
// at (0, 0).
constexpr int kCellRow[4] = {1, 0, 0, 1};

gfx::Image* blankFace = nullptr;  // decoded once per CreateAllCards

gfx::Image* DecodeEmbedded(EmbeddedPng png) { return gfx::DecodePng(png.data, png.size); }

void FreeSuitImages() {
  for (SuitImages& s : SuitImage) {
    gfx::FreeImage(s.big);
    gfx::FreeImage(s.small);
    s = {};
  }
}

// Drops the pictures of an earlier CreateAllCards; the SuperSprite3D records
// stay with their layer.
void FreeCardSprites() {
  // The texture is read from the 3D sprite before that sprite is freed, then released itself; the
  // SuperSprite3D pointers are only forgotten.
  for (int i = 0; i < 53; ++i) {
    gfx::Sprite* texture = gfx::Sprite3DTexture(CardSprite3D[i]);
    gfx::FreeSprite3D(CardSprite3D[i]);
    gfx::FreeSprite(texture);
    CardSprite3D[i] = nullptr;
    CardSuperSprite[i] = nullptr;
  }
}

gfx::Font* CornerFont() {
  // Opened on first use and kept for the rest of the run; both fonts are the same face at
  // different sizes.
  static gfx::Font* font = gfx::OpenFont("Impact", 24);
  return font;
}

gfx::Font* CentreFont() {
  static gfx::Font* font = gfx::OpenFont("Impact", 54);
  return font;
}

// Text over its near-black shadow drawn at (shadowX, shadowY).
void ShadowedText(int x, int y, int shadowX, int shadowY, const std::string& text,
                  gfx::Color colour) {
  gfx::DrawText(shadowX, shadowY, text, CARD_TEXT_SHADOW);
  gfx::DrawText(x, y, text, colour);
}

void DrawFaceText(int32_t suit, int32_t rank0) {
  const std::string text = CardRankText(rank0);
  const gfx::Color colour = (suit == 0 || suit == 3) ? CARD_TEXT_BLACK : CARD_TEXT_RED;
  gfx::DrawingMode(gfx::MODE_TRANSPARENT);
  gfx::DrawingFont(CornerFont());
  // Both shadows first so neither corner's shadow covers the other's text.
  gfx::DrawText(33, 2, text, CARD_TEXT_SHADOW);
  gfx::DrawText(53, 112, text, CARD_TEXT_SHADOW);
  // At each corner the shadow lies 3 px right of and 2 px below its text; in the centre it is 2 px
  // right and down.
  gfx::DrawText(30, 0, text, colour);
  gfx::DrawText(50, 110, text, colour);
  gfx::DrawingFont(CentreFont());
  const int x = text == "10" ? 19 : 25;  // the only two-digit rank moves left to stay centred
  ShadowedText(x, 25, x + 2, 27, text, colour);
}

gfx::Sprite3D* MakeCardSprite(gfx::Sprite* texture, int index) {
  gfx::Sprite3D* sprite = gfx::CreateSprite3D(texture);
  // On failure the texture is released here, and a record with a null sprite is still made, which
  // draws nothing.
  if (!sprite) gfx::FreeSprite(texture);
  CardSprite3D[index] = sprite;
  CardSuperSprite[index] = SuperSprite3DCreate(sprite, CARD_WIDTH, CARD_HEIGHT);
  return sprite;
}

}  // namespace

const char* CardRankText(int32_t rank0) {
  static const char* const kTexts[13] = {"A", "2", "3", "4",  "5", "6", "7",
                                         "8", "9", "10", "B", "D", "K"};
  // Example: rank0 9 gives "10", rank0 10 gives "B"; negative values and 13 or more give "*".
  return (rank0 >= 0 && rank0 < 13) ? kTexts[rank0] : "*";
}

void LoadSuitImages() {
  FreeSuitImages();
  gfx::Image* big = DecodeEmbedded(BigSuitSheetPng());
  gfx::Image* small = DecodeEmbedded(SmallSuitSheetPng());
  for (int suit = 0; suit < 4; ++suit) {
    SuitImage[suit].big =
        gfx::GrabImage(big, kCellColumn[suit] * kBigW, kCellRow[suit] * kBigH, kBigW, kBigH);
    SuitImage[suit].small = gfx::GrabImage(small, kCellColumn[suit] * kSmallW,
                                           kCellRow[suit] * kSmallH, kSmallW, kSmallH);
  }
  // The whole sheets are needed only for cutting and are released right after.
  gfx::FreeImage(big);
  gfx::FreeImage(small);
}

gfx::Image* CreateCardImage(int32_t suit, int32_t rank0) {
  if (!blankFace) blankFace = DecodeEmbedded(BlankFacePng());
  gfx::Image* image = gfx::CopyImage(blankFace);
  // If drawing cannot start, the plain copy is returned without symbols or text.
  if (!image || !gfx::StartDrawing(gfx::ImageOutput(image))) return image;
  if (suit >= 0 && suit < 4) {
    // Small symbols go at the top-left and bottom-right, the big one in the middle; an
    // out-of-range suit gets only the rank text.
    gfx::DrawAlphaImage(SuitImage[suit].small, 3, 5);
    gfx::DrawAlphaImage(SuitImage[suit].small, 70, 110);
    gfx::DrawAlphaImage(SuitImage[suit].big, 40, 40);
  }
  DrawFaceText(suit, rank0);
  gfx::StopDrawing();
  return image;
}

void CreateAllCards() {
  FreeCardSprites();
  LoadSuitImages();
  gfx::Sprite3DQuality(gfx::FILTER_BILINEAR);
  // Releases the blank face of an earlier run and decodes it afresh before the 52 copies are made
  // from it.
  gfx::FreeImage(blankFace);
  blankFace = DecodeEmbedded(BlankFacePng());
  for (int32_t rank0 = 0; rank0 < 13; ++rank0) {
    for (int32_t suit = 0; suit < 4; ++suit) {
      gfx::Image* image = CreateCardImage(suit, rank0);
      // Alpha is dropped here: the transparent surroundings and the outline turn
      // into exact black, the texture's colour key.
      gfx::Sprite* texture = gfx::SpriteFromImage(image, gfx::SPRITE_TEXTURE);
      gfx::FreeImage(image);
      // The index is suit * 13 + rank0: suit 2 with rank0 9 ("10") goes to 35, and 52 stays for
      // the back.
      MakeCardSprite(texture, suit * 13 + rank0);
    }
  }
  const EmbeddedPng back = CardBackPng();
  MakeCardSprite(gfx::DecodeSpritePng(back.data, back.size, gfx::SPRITE_TEXTURE), CARD_BACK);
}

namespace {

// 0..51 are faces and CARD_BACK is the back; any other index draws nothing.
bool ValidIndex(int32_t index) { return index >= 0 && index <= CARD_BACK; }

// Places the card's SuperSprite3D over the 72 x 96 rectangle at (x, y).
void PlaceCard(int32_t index, int32_t x, int32_t y) {
  // The record's position is its centre, so half the card size is added; unrotated at CARD_DEPTH
  // each projected coordinate is X * 577 / 600.
  SuperSprite3DPosition(CardSuperSprite[index], static_cast<float>(x + CARD_WIDTH / 2),
                        static_cast<float>(y + CARD_HEIGHT / 2), static_cast<float>(CARD_DEPTH));
}

void DrawTurned(int32_t index, int32_t x, int32_t y, int32_t tilted) {
  if (!ValidIndex(index)) return;
  // Only the z angle is set, so an untilted draw resets an earlier tilt; DrawCardAlpha and
  // DrawCardDimmed reuse whatever rotation this left.
  SuperSprite3DRotate(CardSuperSprite[index], 0.0f, 0.0f, tilted ? CARD_TILT_DEGREES : 0.0f);
  PlaceCard(index, x, y);
  SuperSprite3DDisplay(CardSuperSprite[index], 255);
}

}  // namespace

void DrawCard(int32_t card, int32_t x, int32_t y, int32_t tilted) { DrawTurned(card, x, y, tilted); }

void DrawCardBack(int32_t x, int32_t y, int32_t tilted) { DrawTurned(CARD_BACK, x, y, tilted); }

void DrawCardDimmed(int32_t card, int32_t x, int32_t y) { DrawCardAlpha(card, x, y, 200); }

void DrawCardAlpha(int32_t card, int32_t x, int32_t y, int32_t opacity) {
  if (!ValidIndex(card)) return;
  PlaceCard(card, x, y);
  SuperSprite3DDisplay(CardSuperSprite[card], opacity);
}

void DrawCardScaled(int32_t card, int32_t x, int32_t y, int32_t percent) {
  if (!ValidIndex(card) || !CardSprite3D[card]) return;
  // Sizes use integer arithmetic, so percent 50 gives half of each side, rounded down; no rotation
  // or depth applies here.
  gfx::ZoomSprite3D(CardSprite3D[card], percent * CARD_WIDTH / 100, percent * CARD_HEIGHT / 100);
  gfx::DisplaySprite3D(CardSprite3D[card], x, y, 255);
}

}  // namespace velva::game
