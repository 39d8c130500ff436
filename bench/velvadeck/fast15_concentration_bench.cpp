// One full frame of Fast15 and of Concentration through the headless shell:
// a dealt Fast15 table with a full stock and a card selected, and a
// Concentration table with two cards turning over and a pair in flight.
#include <benchmark/benchmark.h>

#include "game/animation/moving_cards.h"
#include "game/animation/turning_card.h"
#include "bench/velvadeck/bench_shell.h"

using namespace velva::game;

namespace {

constexpr int32_t MENU_FAST15 = 103;
constexpr int32_t MENU_CONCENTRATION = 104;

using bench_shell::Click;
using bench_shell::Frames;

bool StartShellWith(HeadlessHost& host, int32_t menuId) {
  return bench_shell::StartShellWith(host, menuId, "velvadeck_fast15_bench");
}

void BM_Fast15Frame(benchmark::State& state) {
  HeadlessHost host;
  if (!StartShellWith(host, MENU_FAST15)) {
    state.SkipWithError("shell did not start");
    return;
  }
  Frames(host, 40, 110);      // the sixteen cards fly in one after another
  Click(host, 236, 68);       // select the first card: drawn tilted
  for (auto _ : state) {
    host.Advance(16);
    RunFrame();
  }
}
BENCHMARK(BM_Fast15Frame)->Unit(benchmark::kMicrosecond);

// Slot of the first card whose twin lies elsewhere, and that twin.
bool FindPair(int32_t& a, int32_t& b) {
  for (a = 0; a < gameState.slotCount; ++a) {
    for (b = a + 1; b < gameState.slotCount; ++b) {
      if (gameState.slot[a].card == gameState.slot[b].card) return true;
    }
  }
  return false;
}

void ClickSlot(HeadlessHost& host, int32_t k) {
  Click(host, gameState.slot[k].x + 36, gameState.slot[k].y + 48);
}

// Two cards turning and a matched pair flying: the busiest Concentration frame.
void StartBusyTable(HeadlessHost& host) {
  int32_t a = 0, b = 0;
  if (!FindPair(a, b)) return;
  ClickSlot(host, a);
  Frames(host, 50, 3);
  ClickSlot(host, b);
  Frames(host, 50, 3);  // both up: the pair starts its 2 s flight
  const int32_t c = (a == 0 || b == 0) ? (a == 1 || b == 1 ? 2 : 1) : 0;
  const int32_t d = (c + 1 == a || c + 1 == b) ? c + 2 : c + 1;
  ClickSlot(host, c);
  ClickSlot(host, d);
}

void BM_ConcentrationFrame(benchmark::State& state) {
  HeadlessHost host;
  if (!StartShellWith(host, MENU_CONCENTRATION)) {
    state.SkipWithError("shell did not start");
    return;
  }
  int64_t frames = 0;
  for (auto _ : state) {
    // Every so often the table is set up again so turns and flights keep running.
    if (frames++ % 40 == 0) {
      state.PauseTiming();
      SwitchGame(*currentGame);
      ClearTurningCards();
      StartBusyTable(host);
      state.ResumeTiming();
    }
    host.Advance(1);  // turns step at most every 3 ms: this keeps them mid-way
    RunFrame();
  }
  state.counters["turning"] = static_cast<double>(TurningCards.size());
}
BENCHMARK(BM_ConcentrationFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
