// The installer's start-up as a user sees it: from starting the program to
// its first drawn wizard window, with a 1 MB package (and once more with a
// 37 MB licence beside it), under the X server of
// DISPLAY (run it with xvfb-run). The package is built once with the package
// tool; each iteration starts the program, waits until the welcome page's
// white panel is on the screen, then ends the program.
#include <benchmark/benchmark.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <thread>

#include "tests/support/x_clicks.h"
#include "tools/pack/dvpack_cli.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A licence of about `bytes` bytes: numbered lines of ordinary text.
std::string LongLicence(size_t bytes) {
  std::string text;
  text.reserve(bytes + 128);
  for (int line = 1; text.size() < bytes; ++line)
    text += "Zeile " + std::to_string(line) +
            ": Diese Lizenz gilt f\xC3\xBCr jede Kopie der Software und alle ihre Teile.\r\n";
  return text;
}

// A setup program whose package holds 1 MB of program files that do not
// compress (the outer package is unpacked at every start) and the licence.
std::string BuildSetupProgram(const fs::path& root, const std::string& licence = "Licence\n") {
  std::mt19937 random(7);
  std::string program(1 << 20, '\0');
  for (char& c : program) c = char(random());
  WriteFile(root / "program/Velvadeck.exe", program);
  WriteFile(root / "payload/setup.ini",
            "[Info]\nTitel=Velvadeck\nVersion=0.15\n[Settings]\nProgExe=Velvadeck.exe\n"
            "DefaultDir=%ProgramFiles%\\Maker\\Velvadeck\n[Task]\nStartMenu=1\n");
  WriteFile(root / "payload/licence.txt", licence);
  std::ostringstream out, err;
  velva::pack::RunDvpack({"create", "--store", (root / "payload/setup.pck").string(),
                          (root / "program").string()},
                         out, err);
  std::string setup = (root / "setup-velvadeck").string();
  velva::pack::RunDvpack({"installer", "--stub", INSTALL_PROGRAM, "--payload",
                          (root / "payload").string(), "-o", setup},
                         out, err);
  return setup;
}

Window FindWizard(Display* display) { return velva::testing::FindWindowNamed(display, " Velvadeck 0.15"); }

// True once the welcome panel (white, right of the side picture) is drawn.
bool WelcomeDrawn(Display* display, Window window) {
  XWindowAttributes a{};
  if (!XGetWindowAttributes(display, window, &a) || a.map_state != IsViewable) return false;
  XImage* image = XGetImage(display, window, 300, 290, 1, 1, AllPlanes, ZPixmap);
  if (!image) return false;
  unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return (pixel & 0xffffff) == 0xffffff;
}

// Starts `program` once per iteration and times it to its first drawn window.
void TimeFirstWindow(benchmark::State& state, const std::function<std::string(const fs::path&)>& build) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    state.SkipWithError("no X display: run under xvfb-run");
    return;
  }
  static const fs::path base = fs::temp_directory_path();
  fs::path root = base / ("startup_bench_" + std::to_string(getpid()));
  std::string setup = build(root);
  fs::create_directories(root / "home");
  setenv("HOME", (root / "home").c_str(), 1);
  setenv("TMPDIR", root.c_str(), 1);
  // The program's own processor time up to its end (shortly after the first
  // drawing): a figure that holds on a busy machine, where wall time does not.
  double childCpuMs = 0;
  int runs = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    char* argv[] = {setup.data(), nullptr};
    if (posix_spawn(&pid, setup.c_str(), nullptr, nullptr, argv, environ) != 0) {
      state.SkipWithError("the setup program did not start");
      break;
    }
    bool drawn = false;
    while (!drawn && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
      Window w = FindWizard(display);
      drawn = w && WelcomeDrawn(display, w);
      if (!drawn) std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    auto elapsed = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
    kill(pid, SIGTERM);
    rusage usage{};
    wait4(pid, nullptr, 0, &usage);
    childCpuMs += (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                  (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    ++runs;
    if (!drawn) {
      state.SkipWithError("no wizard window within 10 s");
      break;
    }
  }
  if (runs > 0) state.counters["child_cpu_ms"] = childCpuMs / runs;
  XCloseDisplay(display);
  std::error_code ignored;
  fs::remove_all(root, ignored);
}
void BM_StartToFirstWizardWindow(benchmark::State& state) {
  TimeFirstWindow(state, [](const fs::path& root) { return BuildSetupProgram(root); });
}
BENCHMARK(BM_StartToFirstWizardWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// The same with a 37 MB licence: it is read before the window opens (the
// wizard must know whether there is a licence page), laid out only later.
void BM_StartToFirstWizardWindowLicence37MB(benchmark::State& state) {
  TimeFirstWindow(state, [](const fs::path& root) {
    return BuildSetupProgram(root, LongLicence(size_t{37} << 20));
  });
}
BENCHMARK(BM_StartToFirstWizardWindowLicence37MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

#ifdef VELVADECK_SETUP
// The delivered setup program: its whole package (game, uninstaller, fonts)
// is unpacked before the wizard opens.
void BM_StartToFirstWizardWindowDelivered(benchmark::State& state) {
  TimeFirstWindow(state, [](const fs::path& root) {
    fs::create_directories(root);
    return std::string(VELVADECK_SETUP);
  });
}
BENCHMARK(BM_StartToFirstWizardWindowDelivered)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
#endif

// The same for a bare FLTK window: what any window of ours costs here.
void BM_StartToBareWindow(benchmark::State& state) {
  TimeFirstWindow(state, [](const fs::path&) { return std::string(BARE_WINDOW_PROGRAM); });
}
BENCHMARK(BM_StartToBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

BENCHMARK_MAIN();
