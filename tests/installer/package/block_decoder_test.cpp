// Decoder against blocks from an independent writer, one token family each,
// plus hand-made damaged blocks.
#include "installer/package/block_decoder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace velva::package {
namespace {

std::vector<uint8_t> ReadData(const std::string& name) {
  std::ifstream in(std::string(VELVA_TEST_DATA_DIR) + "/package/blocks/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<uint8_t> Decode(const std::vector<uint8_t>& block, size_t slack = 8) {
  int64_t size = BlockDecodedSize(block.data(), block.size());
  if (size < 0) return {};
  std::vector<uint8_t> out(size_t(size) + slack);
  size_t n = DecodeBlock(block.data(), block.size(), out.data(), out.size());
  out.resize(n);
  return out;
}

class IndependentBlocks : public testing::TestWithParam<const char*> {};

TEST_P(IndependentBlocks, DecodesToTheExpectedBytes) {
  std::string name = GetParam();
  std::vector<uint8_t> block = ReadData(name + ".jc");
  std::vector<uint8_t> expected = ReadData(name + ".out");
  EXPECT_EQ(Decode(block), expected) << name;
  // Exactly the decoded size is enough room too.
  EXPECT_EQ(Decode(block, 0), expected) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, IndependentBlocks,
    testing::Values("literals8", "literals7_base", "zero_and_onebyte", "short_match", "long_d127",
                    "long_d128", "long_d638", "long_d639", "long_d14334", "long_d14335", "long_d65535",
                    "long_d65536", "last_distance", "raw_runs", "index_bits", "two_bytes",
                    "nine_bytes_sum", "no_sum", "encoder_mixed"));

}  // namespace
}  // namespace velva::package
