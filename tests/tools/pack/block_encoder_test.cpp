// Encoder round trips through the installer's decoder over data that pushes
// every token kind: runs, text, binary noise, far repeats and mixtures.
#include "tools/pack/block_encoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "installer/package/block_decoder.h"

using namespace velva::pack;
namespace installer = velva::installer;

namespace {

// Decodes into a buffer 8 bytes larger than the input and trims it to the count the decoder
// reports, so any surplus output makes the result differ from data. When encodedSize is given, it
// receives the block size.
std::vector<uint8_t> RoundTrip(const std::vector<uint8_t>& data, size_t* encodedSize = nullptr) {
  std::vector<uint8_t> block = EncodeBlock(data.data(), data.size());
  if (encodedSize) *encodedSize = block.size();
  std::vector<uint8_t> out(data.size() + 8);
  size_t n = installer::DecodeBlock(block.data(), block.size(), out.data(), out.size());
  out.resize(n);
  return out;
}

// The same seed always gives the same bytes; range narrows the alphabet, so range 4 yields only
// the bytes 0 to 3.
std::vector<uint8_t> Noise(size_t n, uint32_t seed, int range = 256) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> v(n);
  for (auto& b : v) b = uint8_t(rng() % unsigned(range));
  return v;
}

// Random picks from seven fragments, appended until at least n bytes and then cut to exactly n.
std::vector<uint8_t> Text(size_t n, uint32_t seed) {
  static const char* words[] = {"karte ", "stapel ", "pyramide ", "freecell\n", "punkte ", "{\n  ", "return 0;\n"};
  std::mt19937 rng(seed);
  std::vector<uint8_t> v;
  while (v.size() < n) {
    const char* w = words[rng() % 7];
    v.insert(v.end(), w, w + std::char_traits<char>::length(w));
  }
  v.resize(n);
  return v;
}

TEST(BlockEncoder, RoundTripsVariedData) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> cases;
  cases.push_back({"one byte", {0x41}});
  cases.push_back({"two bytes", {0x00, 0xFF}});
  cases.push_back({"zeros", std::vector<uint8_t>(100000, 0)});
  cases.push_back({"noise", Noise(70000, 1)});
  cases.push_back({"small alphabet", Noise(50000, 2, 4)});
  cases.push_back({"text", Text(200000, 3)});
  cases.push_back({"high bytes", Noise(3000, 4, 100)});
  // Bytes 0..99 shifted by 150 lie in 150..249.
  for (auto& b : cases.back().second) b = uint8_t(b + 150);  // 7-bit window wrapping past 255
  std::vector<uint8_t> far = Noise(90000, 5);
  std::vector<uint8_t> mix = far;
  // The copy lands at position 90000 and repeats bytes from position 100, a distance of 89900.
  mix.insert(mix.end(), far.begin() + 100, far.begin() + 20000);  // distances beyond 65536
  std::vector<uint8_t> t = Text(30000, 6);
  mix.insert(mix.end(), t.begin(), t.end());
  // 600 trailing zeros end the data with a long run.
  mix.insert(mix.end(), 600, 0);
  cases.push_back({"mixed", mix});
  for (const auto& [name, data] : cases) EXPECT_EQ(RoundTrip(data), data) << name;
}

TEST(BlockEncoder, EmptyInputDecodesToNothing) {
  std::vector<uint8_t> block = EncodeBlock(nullptr, 0);
  ASSERT_EQ(installer::BlockDecodedSize(block.data(), block.size()), 0);
  uint8_t dst[8];
  EXPECT_EQ(installer::DecodeBlock(block.data(), block.size(), dst, sizeof dst), 0u);
}

TEST(BlockEncoder, CompressesRedundantDataAndBoundsNoise) {
  size_t size = 0;
  EXPECT_EQ(RoundTrip(std::vector<uint8_t>(100000, 7), &size).size(), 100000u);
  // 100000 equal bytes must fit in fewer than 200 bytes.
  EXPECT_LT(size, 200u);
  std::vector<uint8_t> text = Text(100000, 7);
  RoundTrip(text, &size);
  EXPECT_LT(size, text.size() / 5);
  // Noise goes into raw runs: at most ~1/256 above plain size.
  std::vector<uint8_t> noise = Noise(100000, 8);
  RoundTrip(noise, &size);
  // For 100000 bytes of noise the bound is 100000 + 500 + 64 = 100564.
  EXPECT_LT(size, noise.size() + noise.size() / 200 + 64);
}

}  // namespace
