// Draws the setup program's pictures and the game's icon in the game's look: the
// green table with a fan of the game's own cards. Writes into OUTPUT_DIR the
// wizard's side picture "side.bmp" (130 x 300, 24 bits), "header.ico" (32 and
// 16 pixels, 32 bits with alpha) and icons/velvadeck_N.png (N = 48, 64, 128,
// 256). Run by hand when the artwork changes:  setup_art_gen packaging
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "game/assets/card_assets.h"
#include "game/cards/card_maker.h"
#include "platform/gfx/drawing.h"
#include "platform/gfx/font.h"
#include "platform/gfx/image.h"
#include "tools/setup_art/art_raster.h"
#include "tools/setup_art/picture_writers.h"

namespace velva::tools {
namespace {

// Suits and ranks in the game's numbering: suit 0 clubs, 1 diamonds, 2 hearts,
// 3 spades; rank0 0 = ace .. 12 = king.
constexpr int kClubs = 0, kDiamonds = 1, kHearts = 2, kSpades = 3;
constexpr int kAce = 0, kTen = 9, kJack = 10, kQueen = 11, kKing = 12;

constexpr int kSideWidth = 130, kSideHeight = 300;

// The pictures every scene draws from; owned here for the run of the program.
struct CardPictures {
  std::vector<gfx::Image*> owned;
  gfx::Image* back = nullptr;   // the game's card back
  gfx::Image* blank = nullptr;  // its blank face, decoded when first asked for
  gfx::Image* Keep(gfx::Image* image) {
    if (image) owned.push_back(image);
    return image;
  }
  const gfx::Image* Blank() {
    if (!blank) blank = Keep(gfx::DecodePng(game::BlankFacePng().data, game::BlankFacePng().size));
    return blank;
  }
  ~CardPictures() {
    for (gfx::Image* image : owned) gfx::FreeImage(image);
  }
};

// A card for small sizes: the blank face with one large suit symbol, which
// still reads where the rank letters would blur. The symbol sits towards the
// upper left, the part of a card that the next one in a fan leaves free.
gfx::Image* IconFace(CardPictures& pictures, int suit) {
  const gfx::Image* blank = pictures.Blank();
  const gfx::Image* symbol = game::SuitImage[suit].big;
  if (!blank || !symbol) return nullptr;
  const PlacedCard face{blank, 50, 75, 100, 0};
  const PlacedCard pip{symbol, 38, 56, 62, 0};
  return pictures.Keep(RenderScene(
      [&](double x, double y) { return Over(SampleCard(face, x, y), SampleCard(pip, x, y)); }, 100,
      150, 2));
}

// Draws the cards back to front, each over its shadow.
Premul DrawCards(Premul colour, const std::vector<PlacedCard>& cards, double x, double y,
                 double shadowShift, double blur) {
  for (const PlacedCard& card : cards) {
    colour = Over(colour, CardShadow(card, x, y, shadowShift, shadowShift, blur, 0.45));
    colour = Over(colour, SampleCard(card, x, y));
  }
  return colour;
}

// The icon's cards: the back and two aces fanned out; below 32 pixels only
// the two aces, larger.
std::vector<PlacedCard> IconFan(double s, const gfx::Image* back, const gfx::Image* hearts,
                                const gfx::Image* spades) {
  const double x = s * 0.5, y = s * 0.86;
  if (s < 32) return {FanCard(hearts, x, y, s * 0.48, -14), FanCard(spades, x, y, s * 0.48, 14)};
  return {FanCard(back, x, y, s * 0.40, -24), FanCard(hearts, x, y, s * 0.40, 0),
          FanCard(spades, x, y, s * 0.40, 24)};
}

// The game's icon at `size` pixels: a rounded piece of table with a fan of cards.
// From 128 pixels up the aces are the game's own faces.
gfx::Image* GameIcon(CardPictures& pictures, int size) {
  const double s = size;
  const bool faces = size >= 128;
  const std::vector<PlacedCard> cards = IconFan(
      s, pictures.back,
      faces ? pictures.Keep(game::CreateCardImage(kHearts, kAce)) : IconFace(pictures, kHearts),
      faces ? pictures.Keep(game::CreateCardImage(kSpades, kAce)) : IconFace(pictures, kSpades));
  const double margin = s * 0.03, radius = s * 0.2, rim = std::max(1.0, s / 40);
  const Scene scene = [&](double x, double y) {
    const double d = RoundRectDistance(x - margin, y - margin, s - 2 * margin, s - 2 * margin, radius);
    if (d > 0) return Premul{};
    const Premul table = d > -rim ? Straight(34, 84, 24) : TableColour(y / s, x * 64 / s, y * 64 / s);
    return DrawCards(table, cards, x, y, s * 0.02, s * 0.05);
  };
  return pictures.Keep(RenderScene(scene, size, size, size <= 32 ? 8 : 4));
}

// Centred text over its dark shadow, as the game writes its titles.
void ShadowText(int y, const std::string& text, gfx::Font* font, gfx::Color colour) {
  gfx::DrawingFont(font);
  const int x = (kSideWidth - gfx::TextWidth(text)) / 2;
  gfx::DrawText(x + 2, y + 2, text, gfx::RGB(12, 40, 8));
  gfx::DrawText(x, y, text, colour);
}

// The wizard's side picture: the table, the title and a fan of five cards.
gfx::Image* SidePicture(CardPictures& pictures) {
  const int ranks[5] = {kTen, kJack, kQueen, kKing, kAce};
  const int suits[5] = {kDiamonds, kClubs, kHearts, kSpades, kHearts};
  std::vector<PlacedCard> cards;
  for (int i = 0; i < 3; ++i)  // a loose pile of backs above the fan
    cards.push_back(PlacedCard{pictures.back, 60.0 + 4 * i, 124.0 - 2 * i, 56, -10.0 + 9 * i});
  for (int i = 0; i < 5; ++i)
    cards.push_back(FanCard(pictures.Keep(game::CreateCardImage(suits[i], ranks[i])), 64, 276, 50,
                            -34 + 17 * i));
  const Scene scene = [&](double x, double y) {
    const double edge = std::hypot((x - 65) / 95, (y - 150) / 210);  // darker towards the corners
    Premul table = TableColour(y / kSideHeight, x, y);
    table = Over(table, Premul{0, 0, 0, std::max(0.0, edge - 0.6) * 0.35});
    return DrawCards(table, cards, x, y, 2.5, 4.0);
  };
  gfx::Image* image = pictures.Keep(RenderScene(scene, kSideWidth, kSideHeight, 4));
  if (!image || !gfx::StartDrawing(gfx::ImageOutput(image))) return image;
  gfx::DrawingMode(gfx::MODE_TRANSPARENT);
  ShadowText(12, "VELVADECK", gfx::OpenFont("Impact", 24), gfx::RGB(255, 255, 255));
  ShadowText(52, "F\xC3\xBCnf Kartenspiele", gfx::OpenFont("Arial", 9, gfx::FONT_BOLD),
             gfx::RGB(255, 255, 255));
  gfx::StopDrawing();
  return image;
}

bool Check(bool ok, const std::string& what) {
  if (!ok) std::fprintf(stderr, "setup_art_gen: cannot write %s\n", what.c_str());
  return ok;
}

bool WriteAll(const std::string& dir) {
  CardPictures pictures;
  game::LoadSuitImages();
  pictures.back = pictures.Keep(gfx::DecodePng(game::CardBackPng().data, game::CardBackPng().size));
  std::error_code error;
  std::filesystem::create_directories(dir + "/icons", error);
  bool ok = Check(WriteBmp24(dir + "/side.bmp", SidePicture(pictures)), "side.bmp");
  ok = ok && Check(WriteIcon(dir + "/header.ico",
                             {GameIcon(pictures, 32), GameIcon(pictures, 16)}),
                   "header.ico");
  for (int size : {48, 64, 128, 256}) {
    const std::string name = "icons/velvadeck_" + std::to_string(size) + ".png";
    ok = ok && Check(gfx::SaveImagePng(GameIcon(pictures, size), dir + "/" + name), name);
  }
  return ok;
}

}  // namespace
}  // namespace velva::tools

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: setup_art_gen OUTPUT_DIR\n");
    return 2;
  }
  return velva::tools::WriteAll(argv[1]) ? 0 : 1;
}
