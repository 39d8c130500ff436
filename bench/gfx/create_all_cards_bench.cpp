// Start-up cost of building the 53 card pictures (decode, draw faces and text,
// make textures and 3D sprites).
#include <benchmark/benchmark.h>

#include "game/cards/card_maker.h"
#include "game/cards/super_sprite3d.h"
#include "platform/gfx/sprite3d.h"

using namespace velva::game;

static void BM_CreateAllCards(benchmark::State& state) {
  for (auto _ : state) {
    SuperSprite3DInit();
    CreateAllCards();
    benchmark::DoNotOptimize(CardSprite3D[CARD_BACK]);
  }
}
BENCHMARK(BM_CreateAllCards)->Unit(benchmark::kMillisecond);
