// The frame loop guards every entry-point call; these show the price per call.
#include <benchmark/benchmark.h>

#include "game/crash/crash_guard.h"

namespace {

[[gnu::noinline]] void Step(GameState& state) { benchmark::DoNotOptimize(state.deckCount += 1); }

void BM_PlainCall(benchmark::State& loop) {
  GameState* state = new GameState;
  GameEntry entry = Step;
  benchmark::DoNotOptimize(entry);
  for (auto _ : loop) entry(*state);
  delete state;
}
BENCHMARK(BM_PlainCall);

void BM_RunGuarded(benchmark::State& loop) {
  crash::Install(true, "");
  GameState* state = new GameState;
  for (auto _ : loop) benchmark::DoNotOptimize(crash::RunGuarded(Step, *state));
  delete state;
}
BENCHMARK(BM_RunGuarded);

void BM_RunGuardedCallLambda(benchmark::State& loop) {
  crash::Install(true, "");
  int counter = 0;
  for (auto _ : loop) benchmark::DoNotOptimize(crash::RunGuardedCall([&counter] { ++counter; }));
}
BENCHMARK(BM_RunGuardedCallLambda);

}  // namespace
