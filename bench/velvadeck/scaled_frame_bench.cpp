// A frame of FreeCell with a run held under the pointer, and the same frame
// scaled for a larger window as the window host does once per presented frame:
// factor 1 (shown as it is), 1.5 (bilinear) and 2 (every pixel doubled).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/velvadeck/bench_shell.h"
#include "game/model/clock.h"
#include "platform/gfx/scale.h"
#include "platform/gfx/screen.h"

using namespace velva::game;
namespace gfx = velva::gfx;

namespace {

constexpr int32_t MENU_FREECELL = 100;

// state.range(0): the factor in hundredths.
void BM_FreeCellFrameScaled(benchmark::State& state) {
  HeadlessHost host;
  if (!bench_shell::StartShellWith(host, MENU_FREECELL, "velvadeck_scaled_bench")) {
    state.SkipWithError("shell did not start");
    return;
  }
  host.MovePointer(60 + 30, 120 + 10);  // column 0, row 0: the whole column is lifted
  RunFrame();
  host.SetLeft(true);
  RunFrame();
  host.MovePointer(400, 300);
  const int percent = int(state.range(0));
  const int width = gfx::SCREEN_WIDTH * percent / 100, height = gfx::SCREEN_HEIGHT * percent / 100;
  std::vector<gfx::Pixel> window(size_t(width) * height);
  for (auto _ : state) {
    host.Advance(16);
    RunFrame();
    if (percent != 100) {
      gfx::ScaleToFit(gfx::FrontPixels(), gfx::SCREEN_WIDTH, gfx::SCREEN_HEIGHT, window.data(),
                      width, height, gfx::RGB(50, 115, 34));
    }
    benchmark::DoNotOptimize(window.data());
  }
  state.counters["window_pixels"] = double(width) * height;
  SetClockSource({});
}
BENCHMARK(BM_FreeCellFrameScaled)->Arg(100)->Arg(150)->Arg(200)->Unit(benchmark::kMicrosecond);

// The scaling alone, of a finished frame.
void BM_ScaleFrame(benchmark::State& state) {
  const int percent = int(state.range(0));
  const int width = gfx::SCREEN_WIDTH * percent / 100, height = gfx::SCREEN_HEIGHT * percent / 100;
  std::vector<gfx::Pixel> frame(size_t(gfx::SCREEN_WIDTH) * gfx::SCREEN_HEIGHT);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = gfx::Pixel(i * 2654435761u) | 0xFF000000u;
  std::vector<gfx::Pixel> window(size_t(width) * height);
  for (auto _ : state) {
    gfx::ScaleToFit(frame.data(), gfx::SCREEN_WIDTH, gfx::SCREEN_HEIGHT, window.data(), width,
                    height, gfx::RGB(50, 115, 34));
    benchmark::DoNotOptimize(window.data());
  }
}
BENCHMARK(BM_ScaleFrame)->Arg(150)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
