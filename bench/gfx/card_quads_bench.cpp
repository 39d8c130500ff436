// Fill cost of the quads the card games draw most: 72 x 96 card textures lying flat
// at depth 600 (slightly shrunk on screen), opaque and translucent.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/gfx/gfx.h"

namespace {

using namespace velva::gfx;

// A card face: key-black beyond the rounded corners, white inside, a few strokes.
Sprite* CardFace(int variant) {
  Sprite* s = CreateSprite(72, 96, SPRITE_TEXTURE);
  StartDrawing(SpriteOutput(s));
  Box(0, 0, 72, 96, 0);
  RoundBox(0, 0, 72, 96, 6, 6, 1, RGB(255, 255, 255));
  for (int i = 0; i < 6; ++i) Line(8, 10 + i * 14, 64, 86 - i * 14, RGB(200, 30 * i, variant * 4));
  StopDrawing();
  return s;
}

// 52 cards in four overlapping rows, all corners at depth 600 as the games place them.
void BM_FlatCards(benchmark::State& state) {
  const int opacity = int(state.range(0));
  std::vector<Sprite*> faces;
  std::vector<Sprite3D*> cards;
  for (int i = 0; i < 52; ++i) {
    faces.push_back(CardFace(i));
    cards.push_back(CreateSprite3D(faces.back()));
    float x = 10.5f + (i % 13) * 60, y = 20.25f + (i / 13) * 120 + (i % 13) * 3;
    auto p = [](float sx, float sy) { return Vertex3D{sx * 577 / 600, sy * 577 / 600, 600}; };
    TransformSprite3D(cards.back(), Quad3D{{p(x, y), p(x + 72, y), p(x + 72, y + 96), p(x, y + 96)}});
  }
  Sprite3DQuality(FILTER_BILINEAR);
  ClearScreen(RGB(0, 128, 0));
  Start3D();
  for (auto _ : state) {
    for (Sprite3D* c : cards) DisplaySprite3D(c, 0, 0, opacity);
    benchmark::ClobberMemory();
  }
  Stop3D();
  for (Sprite3D* c : cards) FreeSprite3D(c);
  for (Sprite* f : faces) FreeSprite(f);
}
BENCHMARK(BM_FlatCards)->ArgName("opacity")->Arg(255)->Arg(160)->Unit(benchmark::kMicrosecond);

}  // namespace
