// The frame loop guards every entry-point call; these show the price per call.
#include <benchmark/benchmark.h>

#include "game/crash/crash_guard.h"

using namespace velva::game;

namespace {

// Kept out of line so every variant pays a real call, and the increment passes through
// DoNotOptimize so it cannot be dropped.
[[gnu::noinline]] void Step(GameState& state) { benchmark::DoNotOptimize(state.deckCount += 1); }

void BM_PlainCall(benchmark::State& loop) {
  GameState* state = new GameState;
  GameEntry entry = Step;
  // Hiding the pointer from the optimiser keeps this an indirect call, the baseline for the
  // guarded cases.
  benchmark::DoNotOptimize(entry);
  for (auto _ : loop) entry(*state);
  delete state;
}
BENCHMARK(BM_PlainCall);

void BM_RunGuarded(benchmark::State& loop) {
  // Installed before the loop so its cost stays out of the timing.
  InstallCrashGuard(true, "");
  GameState* state = new GameState;
  for (auto _ : loop) benchmark::DoNotOptimize(RunGuarded(Step, *state));
  delete state;
}
BENCHMARK(BM_RunGuarded);

void BM_RunGuardedCallLambda(benchmark::State& loop) {
  InstallCrashGuard(true, "");
  int counter = 0;
  for (auto _ : loop) benchmark::DoNotOptimize(RunGuardedCall([&counter] { ++counter; }));
}
BENCHMARK(BM_RunGuardedCallLambda);

}  // namespace
