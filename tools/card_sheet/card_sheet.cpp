// A contact sheet of the card artwork drawn through the game's own drawing
// calls: all 53 pictures upright, one tilted, one dimmed, one scaled, the
// screen button in its normal and pressed look, and a gradient strip.
// Usage: card_sheet OUTPUT.png
#include <cstdio>
#include <string>

#include "game/cards/card_maker.h"
#include "game/cards/gradient.h"
#include "game/cards/super_sprite3d.h"
#include "game/gui/gui.h"
#include "game/model/definitions.h"
#include "platform/gfx/gfx.h"

using namespace velva::game;
namespace gfx = velva::gfx;

namespace {

constexpr int kColumns = 11;
constexpr int kStepX = 72, kStepY = 98;

void DrawAllCards() {
  for (int i = 0; i <= CARD_BACK; ++i)
    DrawCard(i, 8 + (i % kColumns) * kStepX, 6 + (i / kColumns) * kStepY, 0);
}

// In the two free places of the last row, and below it.
void DrawVariants() {
  const int y = 6 + 4 * kStepY;
  DrawCard(38, 8 + 9 * kStepX, y, 1);      // tilted
  DrawCardDimmed(50, 8 + 10 * kStepX, y);  // dimmed over the table
  DrawCardScaled(22, 30, 500, 75);
  DrawCardScaled(CARD_BACK, 100, 500, 50);
}

// Both looks of a button: the normal one and, after holding it, the pressed one.
void DrawButtons(GameState& state) {
  AddButton(0, 330, 520, 110, 25, "OK", 5, 3, gfx::RGB(1, 1, 1), gfx::RGB(180, 180, 180),
            gfx::RGB(200, 200, 200), gfx::RGB(160, 160, 160), 4, 22, 3, 0);
  AddButton(1, 330, 555, 110, 25, "Cancel", 5, 3, gfx::RGB(1, 1, 1), gfx::RGB(180, 180, 180),
            gfx::RGB(200, 200, 200), gfx::RGB(160, 160, 160), 4, 22, 3, 0);
  mouse = {0, 0};
  mouseLeft = 0;
  buttonList[1].fade = 290;  // stays fully pressed after this frame's fade-out step
  UpdateButtons(state);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
    return 2;
  }
  gfx::InitSprite();
  gfx::InitSprite3D();
  gfx::OpenScreen();
  gfx::LoadFont(3, "Arial", 10);
  SuperSprite3DInit();
  CreateAllCards();
  InitGui(gfx::RGB(142, 216, 124));
  GameState state;
  gfx::Sprite* table = CreateGradientSprite(800, 600, gfx::RGB(142, 216, 124),
                                            gfx::RGB(50, 115, 34), GRADIENT_TOP_TO_BOTTOM);
  gfx::DisplaySprite(table, 0, 0);
  gfx::Sprite* strip = CreateGradientSprite(300, 40, gfx::RGB(20, 40, 160), gfx::RGB(240, 200, 60),
                                            GRADIENT_LEFT_TO_RIGHT);
  gfx::DisplaySprite(strip, 480, 530);
  gfx::Start3D();
  DrawAllCards();
  DrawVariants();
  gfx::Stop3D();
  DrawButtons(state);
  if (!gfx::SaveScreenPng(argv[1])) {
    std::fprintf(stderr, "could not write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
