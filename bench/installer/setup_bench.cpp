// The delivered velvadeck-setup against its yardsticks: a silent
// installation ("/Q", into a private home and system root) against unpacking
// the same program files from a tar.gz with tar, and the setup program's size
// against those files as tar.gz -9 (counters of BM_Sizes).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kStage = fs::path(VELVADECK_SETUP).concat("-stage") / "program";

struct Scratch {
  fs::path root = fs::temp_directory_path() / "velvadeck_setup_bench";
  Scratch() {
    fs::remove_all(root);
    fs::create_directories(root);
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  std::string Quoted(const fs::path& path) const { return "'" + path.string() + "'"; }
  // The program files as a tar.gz at gzip's strongest level.
  fs::path Tarball() const {
    const fs::path tarball = root / "program.tar.gz";
    const std::string command = "tar -C " + Quoted(kStage) + " -cf - . | gzip -9 > " + Quoted(tarball);
    return std::system(command.c_str()) == 0 ? tarball : fs::path();
  }
};

// Times `command` per iteration; the folder `output` is emptied between runs.
void TimeCommand(benchmark::State& state, const std::string& command, const fs::path& output) {
  for (auto _ : state) {
    fs::create_directories(output);
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    fs::remove_all(output);
    if (status != 0) {
      state.SkipWithError(("failed: " + command).c_str());
      break;
    }
  }
}

void BM_SilentInstall(benchmark::State& state) {
  Scratch scratch;
  const fs::path sandbox = scratch.root / "sandbox";
  const std::string env = "HOME=" + scratch.Quoted(sandbox / "home") +
                          " XDG_CONFIG_HOME=" + scratch.Quoted(sandbox / "home/.config") +
                          " XDG_DATA_HOME=" + scratch.Quoted(sandbox / "home/.local/share") +
                          " TMPDIR=" + scratch.Quoted(sandbox) + " DROVANIX_SYSROOT=" + scratch.Quoted(sandbox / "sys");
  TimeCommand(state, "env " + env + " " + scratch.Quoted(VELVADECK_SETUP) + " /Q", sandbox);
}
BENCHMARK(BM_SilentInstall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_TarExtractSameFiles(benchmark::State& state) {
  Scratch scratch;
  const fs::path tarball = scratch.Tarball();
  const fs::path output = scratch.root / "unpacked";
  TimeCommand(state, "tar xzf " + scratch.Quoted(tarball) + " -C " + scratch.Quoted(output), output);
}
BENCHMARK(BM_TarExtractSameFiles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Sizes(benchmark::State& state) {
  Scratch scratch;
  const fs::path tarball = scratch.Tarball();
  for (auto _ : state) benchmark::DoNotOptimize(tarball);
  state.counters["setup_bytes"] = double(fs::file_size(VELVADECK_SETUP));
  state.counters["targz9_bytes"] = tarball.empty() ? 0.0 : double(fs::file_size(tarball));
}
BENCHMARK(BM_Sizes)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
