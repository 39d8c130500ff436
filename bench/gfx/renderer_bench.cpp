// Renderer speed: textured-quad fill rate and a typical game frame, with a plain
// 800 x 600 memcpy as the yardstick.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/gfx/gfx.h"

namespace {

using namespace velva::gfx;

// A 100 x 150 card-like texture: key-black outside rounded corners, a pattern inside.
Sprite* CardTexture(int variant = 0) {
  Sprite* s = CreateSprite(100, 150, SPRITE_TEXTURE);
  StartDrawing(SpriteOutput(s));
  Box(0, 0, 100, 150, 0);
  FrontColor(RGB(250, 250, 250));
  RoundBox(0, 0, 100, 150, 14, 14, 1, RGB(159, 159, 159));
  for (int i = 0; i < 10; ++i) Line(10, 10 + i * 13, 90, 140 - i * 13, RGB(200, 20 * i, variant));
  StopDrawing();
  return s;
}

// Corners of a w x h quad centred on (cx, cy, z), turned by ay about the vertical
// axis and az in the screen plane (degrees), projected with focal length 577.
Quad3D Project(float cx, float cy, float z, float w, float h, float ay, float az) {
  const float rad = 3.1415927f / 180;
  float cy_ = std::cos(ay * rad), sy = std::sin(ay * rad), cz = std::cos(az * rad), sz = std::sin(az * rad);
  const float lx[4] = {-w / 2, w / 2, w / 2, -w / 2}, ly[4] = {-h / 2, -h / 2, h / 2, h / 2};
  Quad3D q;
  for (int i = 0; i < 4; ++i) {
    float x = lx[i] * cz + ly[i] * sz, y = -lx[i] * sz + ly[i] * cz;  // screen-plane turn
    float X = cx + x * cy_, Y = cy + y, Z = z - x * sy;                 // turn about y
    q[i] = {X * 577 / Z, Y * 577 / Z, Z};
  }
  return q;
}

void BM_QuadFillRate(benchmark::State& state) {
  const bool bilinear = state.range(0) != 0, perspective = state.range(1) != 0;
  const int opacity = int(state.range(2));
  Sprite* tex = CardTexture();
  Sprite3D* quad = CreateSprite3D(tex);
  // 400 x 400 pixels on screen; tilted in depth when perspective is asked for.
  float zr = perspective ? 2.0f : 1.0f;
  TransformSprite3D(quad, Quad3D{{{200, 100, 1}, {600, 100, zr}, {600, 500, zr}, {200, 500, 1}}});
  Sprite3DQuality(bilinear ? FILTER_BILINEAR : FILTER_POINT);
  ClearScreen(RGB(0, 128, 0));
  Start3D();
  for (auto _ : state) {
    DisplaySprite3D(quad, 0, 0, opacity);
    benchmark::ClobberMemory();
  }
  Stop3D();
  const double pixels = 400.0 * 400.0 * double(state.iterations());
  state.counters["Mpixel/s"] = benchmark::Counter(pixels / 1e6, benchmark::Counter::kIsRate);
  FreeSprite3D(quad);
  FreeSprite(tex);
}
BENCHMARK(BM_QuadFillRate)
    ->ArgNames({"bilinear", "perspective", "opacity"})
    ->Args({1, 1, 200})
    ->Args({1, 1, 255})
    ->Args({1, 0, 255})
    ->Args({0, 0, 255});

double MemcpyMicroseconds() {
  std::vector<Pixel> a(SCREEN_WIDTH * SCREEN_HEIGHT, 1), b(a.size());
  const int rounds = 200;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) {
    a[0] = Pixel(i);
    std::memcpy(b.data(), a.data(), a.size() * sizeof(Pixel));
    benchmark::DoNotOptimize(b.data());
  }
  std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
  return took.count() / rounds;
}

struct FrameScene {
  Sprite* background = CreateSprite(SCREEN_WIDTH, SCREEN_HEIGHT);
  std::vector<Sprite*> textures;  // one per card, as in the game
  std::vector<Sprite3D*> cards;
  Font* font = LoadFont(2, "Arial Black", 12);

  FrameScene() {
    StartDrawing(SpriteOutput(background));
    for (int y = 0; y < SCREEN_HEIGHT; ++y) Line(0, y, SCREEN_WIDTH - 1, y, RGB(142 - y / 7, 216 - y / 6, 124 - y / 7));
    StopDrawing();
    for (int i = 0; i < 52; ++i) {
      textures.push_back(CardTexture(i));
      cards.push_back(CreateSprite3D(textures.back()));
    }
  }
  ~FrameScene() {
    for (Sprite3D* c : cards) FreeSprite3D(c);
    for (Sprite* t : textures) FreeSprite(t);
    FreeSprite(background);
  }
  void Draw() {
    ClearScreen(RGB(0, 128, 0));
    DisplaySprite(background, 0, 0);
    Start3D();
    for (int i = 0; i < 52; ++i) {
      int x = 20 + (i % 13) * 58, y = 120 + (i / 13) * 110;
      float ay = i == 5 || i == 30 ? 40.0f : 0.0f, az = i == 12 || i == 40 ? -25.0f : 0.0f;
      TransformSprite3D(cards[i], Project(x + 36.0f, y + 48.0f, 600, 72, 96, ay, az));
      DisplaySprite3D(cards[i], 0, 0, i % 5 == 1 ? 160 : 255);  // ten translucent
    }
    Stop3D();
    StartDrawing(ScreenOutput());
    DrawingFont(font);
    DrawingMode(MODE_TRANSPARENT);
    DrawText(220, 539, "Mittwoch, 11.04.2007  -  15:54:47", RGB(0, 0, 0));
    DrawText(220, 537, "Mittwoch, 11.04.2007  -  15:54:47", RGB(255, 255, 255));
    StopDrawing();
  }
};

void BM_TypicalFrame(benchmark::State& state) {
  FrameScene scene;
  Sprite3DQuality(FILTER_BILINEAR);
  scene.Draw();  // fills the glyph cache once, as the first frame of the game does
  for (auto _ : state) {
    scene.Draw();
    benchmark::ClobberMemory();
  }
  state.counters["memcpy_us"] = MemcpyMicroseconds();
}
BENCHMARK(BM_TypicalFrame)->Unit(benchmark::kMillisecond);

void BM_Memcpy800x600(benchmark::State& state) {
  std::vector<Pixel> a(SCREEN_WIDTH * SCREEN_HEIGHT, 1), b(a.size());
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * sizeof(Pixel));
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(a.size() * sizeof(Pixel)));
}
BENCHMARK(BM_Memcpy800x600)->Unit(benchmark::kMicrosecond);

}  // namespace
