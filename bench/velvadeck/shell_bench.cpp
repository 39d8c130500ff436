// One frame of FreeCell with a run of cards held under the pointer, and the
// whole start-up up to the first presented frame, both on the headless host.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "game/model/clock.h"
#include "game/model/deck.h"
#include "game/shell/headless_host.h"
#include "game/shell/shell.h"

using namespace velva::game;

namespace {

// Start-up reads and frames never write the preferences file; keep it away anyway.
void IntoTempFolder() {
  const auto folder = std::filesystem::temp_directory_path() / "velvadeck_bench";
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
}

void BM_FreeCellFrameWithHeldCards(benchmark::State& state) {
  IntoTempFolder();
  ProgramStart();
  SeedRandom(1);
  HeadlessHost host;
  if (!InitShell(host)) {
    state.SkipWithError("start-up failed");
    return;
  }
  host.MovePointer(60 + 30, 120 + 10);  // column 0, row 0: the whole column is lifted
  RunFrame();  // the game sees the button up first, so the press below is a new one
  host.SetLeft(true);
  RunFrame();
  host.MovePointer(400, 300);
  for (auto _ : state) {
    RunFrame();
    host.Advance(16);
  }
  state.counters["held"] = gameState.stackCount[0] == 0 ? 7 : 0;
  SetClockSource({});
}
BENCHMARK(BM_FreeCellFrameWithHeldCards)->Unit(benchmark::kMicrosecond);

void BM_StartUpToFirstFrame(benchmark::State& state) {
  IntoTempFolder();
  for (auto _ : state) {
    ProgramStart();
    HeadlessHost host;
    InitShell(host);
    RunFrame();
    benchmark::DoNotOptimize(host.PresentedFrames());
  }
  SetClockSource({});
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
