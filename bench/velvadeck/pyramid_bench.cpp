// One full frame of Pyramid 13 and of Pyramid HiLo through the headless shell:
// a dealt table with the stock partly turned and a card selected (Pyramid 13),
// and a dealt table whose bottom row has turned face up (Pyramid HiLo).
#include <benchmark/benchmark.h>

#include "bench/velvadeck/bench_shell.h"

using namespace velva::game;

namespace {

constexpr int32_t MENU_PYRAMID13 = 101;
constexpr int32_t MENU_PYRAMID_HILO = 102;

using bench_shell::Click;
using bench_shell::Frames;

bool StartShellWith(HeadlessHost& host, int32_t menuId) {
  return bench_shell::StartShellWith(host, menuId, "velvadeck_pyramid_bench");
}

void BM_Pyramid13Frame(benchmark::State& state) {
  HeadlessHost host;
  if (!StartShellWith(host, MENU_PYRAMID13)) {
    state.SkipWithError("shell did not start");
    return;
  }
  Frames(host, 20, 50);  // the deal lands
  for (int i = 0; i < 8; ++i) Click(host, 156, 88);  // turn part of the stock
  Frames(host, 10, 50);
  Click(host, 236, 88);  // select the stock top
  for (auto _ : state) {
    host.Advance(16);
    RunFrame();
  }
}
BENCHMARK(BM_Pyramid13Frame)->Unit(benchmark::kMicrosecond);

void BM_PyramidHiLoFrame(benchmark::State& state) {
  HeadlessHost host;
  if (!StartShellWith(host, MENU_PYRAMID_HILO)) {
    state.SkipWithError("shell did not start");
    return;
  }
  Frames(host, 200, 30);  // the deal flies in card by card, then the bottom row turns up
  for (auto _ : state) {
    host.Advance(16);
    RunFrame();
  }
}
BENCHMARK(BM_PyramidHiLoFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
