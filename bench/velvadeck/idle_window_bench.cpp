// The processor share of the game in its real window while the table is at
// rest (FreeCell dealt, nothing held, nothing moving): in the foreground,
// covered by another window and minimised, with frames at rest left out (as
// the game runs) and with every frame drawn (as it ran before). Needs an X
// display (run under xvfb-run); reported as the counter cpu_percent, the
// processor time of this process over the wall time, in percent of one core.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>

// Before the FLTK headers: X11 defines a macro named None.
#include "bench/velvadeck/bench_shell.h"
#include "game/model/clock.h"
#include "game/shell/fltk/fltk_host.h"
#include "platform/ui/message_box.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

using namespace velva::game;

namespace {

enum class Sight { Foreground, Covered, Minimised };

constexpr auto MEASURED = std::chrono::seconds(5);

void FramesFor(std::chrono::milliseconds span) {
  const auto until = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < until) RunFrame();
}

void BM_IdleWindow(benchmark::State& state, Sight sight, bool idleSaving) {
  if (!velva::ui::DisplayAvailable()) {
    state.SkipWithError("no X display (run under xvfb-run)");
    return;
  }
  bench_shell::WorkInTemporaryFolder("velvadeck_idle_bench");
  ProgramStart();
  SetIdleSaving(idleSaving);
  SeedRandom(7);
  auto host = std::make_unique<FltkHost>(1);
  if (!InitShell(*host)) {
    state.SkipWithError("the window did not open");
    return;
  }
  FramesFor(std::chrono::milliseconds(1000));
  std::unique_ptr<Fl_Window> cover;
  if (sight == Sight::Covered) {
    Fl_Window* game = host->Window();
    cover = std::make_unique<Fl_Window>(game->x() - 10, game->y() - 10, game->w() + 20, game->h() + 20);
    cover->end();
    cover->show();
  } else if (sight == Sight::Minimised) {
    XUnmapWindow(fl_display, fl_xid(host->Window()));  // what a window manager does
    XFlush(fl_display);
  }
  FramesFor(std::chrono::milliseconds(500));
  double share = 0;
  for (auto _ : state) {
    const std::clock_t cpuStart = std::clock();
    const auto wallStart = std::chrono::steady_clock::now();
    FramesFor(MEASURED);
    const double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    share = cpu / std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  }
  state.counters["cpu_percent"] = share * 100;
  cover.reset();
  host.reset();
  SetClockSource({});
}

BENCHMARK_CAPTURE(BM_IdleWindow, foreground, Sight::Foreground, true)
    ->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_IdleWindow, covered, Sight::Covered, true)
    ->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_IdleWindow, minimised, Sight::Minimised, true)
    ->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_IdleWindow, foreground_every_frame, Sight::Foreground, false)
    ->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_IdleWindow, covered_every_frame, Sight::Covered, false)
    ->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_IdleWindow, minimised_every_frame, Sight::Minimised, false)
    ->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
