// The card pictures: the 52 faces are drawn at start-up from the embedded blank
// face, two suit-symbol sheets and the "Impact" font; the back is a finished
// picture. Also the drawing calls through which every game puts a card on screen.
#pragma once

#include <array>
#include <cstdint>

#include "game/cards/super_sprite3d.h"
#include "game/model/definitions.h"
#include "platform/gfx/color.h"

namespace velva::gfx {
class Image;
class Sprite;
class Sprite3D;
}  // namespace velva::gfx

namespace velva::game {

constexpr int32_t CARD_IMAGE_WIDTH = 100;   // picture size of every face and the back
constexpr int32_t CARD_IMAGE_HEIGHT = 150;
constexpr int32_t CARD_DEPTH = 600;         // depth of every card drawn through its SuperSprite3D
constexpr float CARD_TILT_DEGREES = -25.0f; // a selected card turns clockwise
constexpr gfx::Color CARD_TEXT_BLACK = gfx::RGB(97, 97, 97);  // Kreuz, Pik
constexpr gfx::Color CARD_TEXT_RED = gfx::RGB(255, 0, 0);     // Karo, Herz
constexpr gfx::Color CARD_TEXT_SHADOW = gfx::RGB(2, 2, 2);   // near-black stays visible

struct SuitImages {
  gfx::Image* big = nullptr;    // 53 x 69
  gfx::Image* small = nullptr;  // 26 x 34
};

// Filled by CreateAllCards and then only read; indexes 0..51 are card codes,
// 52 is CARD_BACK. Entries stay null when a picture could not be made.
extern std::array<SuitImages, 4> SuitImage;
extern std::array<gfx::Sprite3D*, 53> CardSprite3D;
extern std::array<SuperSprite3D*, 53> CardSuperSprite;

// Cuts the suit symbols from the embedded sheets into SuitImage.
void LoadSuitImages();
// A new 100 x 150 face for suit 0..3 and rank0 0..12; the caller owns it.
// Null when the blank face could not be decoded.
gfx::Image* CreateCardImage(int32_t suit, int32_t rank0);
// The rank text: "A", "2".."10", "B", "D", "K"; "*" for anything else.
const char* CardRankText(int32_t rank0);

// Builds SuitImage, CardSprite3D and CardSuperSprite and switches 3D drawing to
// bilinear filtering. Needs SuperSprite3DInit first. Failures leave null entries.
void CreateAllCards();

// Drawing calls: (x, y) is the top-left of the 72 x 96 card rectangle; all of
// them draw at once and belong inside a 3D scene.
void DrawCard(int32_t card, int32_t x, int32_t y, int32_t tilted);  // sets rotation
void DrawCardBack(int32_t x, int32_t y, int32_t tilted);
void DrawCardDimmed(int32_t card, int32_t x, int32_t y);            // opacity 200, keeps rotation
void DrawCardAlpha(int32_t card, int32_t x, int32_t y, int32_t opacity);  // keeps rotation
// Flat, without perspective: top-left (x, y), size percent * 72 / 100 by percent * 96 / 100.
void DrawCardScaled(int32_t card, int32_t x, int32_t y, int32_t percent);

constexpr int32_t EmptyCellCard() { return CARD_BACK; }
constexpr int32_t EmptyFoundationCard() { return CARD_BACK; }

}  // namespace velva::game
