// Block decoding against zlib inflate (level 9 data) and compressed sizes,
// file by file over a fixed corpus, as packages store them.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "installer/package/block_decoder.h"
#include "tools/pack/block_encoder.h"

namespace {

// One corpus file with both compressed forms, prepared once so the timed loops only decode.
struct CorpusFile {
  std::vector<uint8_t> data;
  std::vector<uint8_t> block;  // our compressed block
  std::vector<uint8_t> zlib;   // zlib level 9 stream
};

// Paths come from PACK_BENCH_CORPUS separated by '|'; a file that cannot be read or is empty
// yields no bytes and is skipped.
std::vector<CorpusFile> LoadCorpus() {
  std::vector<CorpusFile> files;
  std::stringstream list(PACK_BENCH_CORPUS);
  std::string path;
  while (std::getline(list, path, '|')) {
    std::ifstream in(path, std::ios::binary);
    CorpusFile f;
    f.data.assign(std::istreambuf_iterator<char>(in), {});
    if (f.data.empty()) continue;
    f.block = velva::pack::EncodeBlock(f.data.data(), f.data.size());
    // compressBound gives the largest zlib output possible; the vector is grown to it, then
    // trimmed to the length compress2 writes back into zsize.
    uLongf zsize = compressBound(uLong(f.data.size()));
    f.zlib.resize(zsize);
    compress2(f.zlib.data(), &zsize, f.data.data(), uLong(f.data.size()), 9);
    f.zlib.resize(zsize);
    files.push_back(std::move(f));
  }
  return files;
}

const std::vector<CorpusFile>& Corpus() {
  // Built on first use and shared by every benchmark, so encoding and compressing stay outside the
  // timed loops.
  static const std::vector<CorpusFile> corpus = LoadCorpus();
  return corpus;
}

size_t TotalBytes() {
  size_t n = 0;
  for (const auto& f : Corpus()) n += f.data.size();
  return n;
}

void SizeCounters(benchmark::State& state) {
  double raw = 0, ours = 0, zlib = 0;
  for (const auto& f : Corpus()) {
    raw += double(f.data.size());
    ours += double(f.block.size());
    zlib += double(f.zlib.size());
  }
  state.counters["raw_bytes"] = raw;
  state.counters["ours_bytes"] = ours;
  state.counters["zlib9_bytes"] = zlib;
  // Below 1 means our blocks are smaller: 800 bytes against 1000 gives 0.8.
  state.counters["ours_vs_zlib9"] = ours / zlib;
}

void BM_DecodeBlocks(benchmark::State& state) {
  // Each file decodes to the start of this one buffer; the capacity passed below, the file's size
  // plus 8, always fits because no single file exceeds the total.
  std::vector<uint8_t> out(TotalBytes() + 8);
  for (auto _ : state) {
    for (const auto& f : Corpus()) {
      size_t n = velva::installer::DecodeBlock(f.block.data(), f.block.size(), out.data(), f.data.size() + 8);
      // A decoded length equal to the original size is the only success.
      if (n != f.data.size()) state.SkipWithError("decode failed");
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(TotalBytes()));
  SizeCounters(state);
}
BENCHMARK(BM_DecodeBlocks)->Unit(benchmark::kMillisecond);

void BM_InflateZlib9(benchmark::State& state) {
  std::vector<uint8_t> out(TotalBytes() + 8);
  for (auto _ : state) {
    for (const auto& f : Corpus()) {
      // Reset for each file because uncompress overwrites n with the length it produced.
      uLongf n = uLongf(out.size());
      if (uncompress(out.data(), &n, f.zlib.data(), uLong(f.zlib.size())) != Z_OK) state.SkipWithError("inflate");
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(TotalBytes()));
}
BENCHMARK(BM_InflateZlib9)->Unit(benchmark::kMillisecond);

void BM_EncodeBlocks(benchmark::State& state) {
  for (auto _ : state) {
    for (const auto& f : Corpus()) benchmark::DoNotOptimize(velva::pack::EncodeBlock(f.data.data(), f.data.size()));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(TotalBytes()));
}
// Encoding is timed over a single pass of the corpus.
BENCHMARK(BM_EncodeBlocks)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
