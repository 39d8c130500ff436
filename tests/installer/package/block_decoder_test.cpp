// Decoder against blocks from an independent writer, one token family each,
// plus hand-made damaged blocks.
#include "installer/package/block_decoder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace velva::installer;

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

// A block from a bit string ("0"/"1", spaces ignored), packed into
// little-endian 32-bit words from the top bit down.
std::vector<uint8_t> MakeBlock(const std::string& bits, uint32_t declared, uint32_t checksum = 0) {
  std::vector<uint8_t> b = {'J', 'C'};
  for (uint32_t v : {declared, checksum})
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
  uint32_t word = 0;
  int used = 0;
  auto flush = [&] {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(word >> (8 * i)));
    word = 0;
    used = 0;
  };
  for (char c : bits) {
    if (c != '0' && c != '1') continue;
    word |= uint32_t(c == '1') << (31 - used);
    if (++used == 32) flush();
  }
  if (used > 0) flush();
  return b;
}

// Token spellings for hand-made streams.
const std::string kWidth8 = "001 0000 0 1";
const std::string kEnd = "000 0000000 00";
std::string Lit8(uint8_t v) {
  std::string s = "1";
  for (int i = 7; i >= 0; --i) s += char('0' + ((v >> i) & 1));
  return s;
}

TEST(DecodeBlock, HandMadeStreams) {
  struct Case {
    const char* what;
    std::string bits;
    uint32_t declared;
    std::vector<uint8_t> expected;  // empty: decoding fails
  };
  const Case cases[] = {
      {"two literals", kWidth8 + Lit8('h') + Lit8('i') + kEnd, 2, {'h', 'i'}},
      // Short match distance 1, length 5 ("0000001 11") after one byte.
      {"short match repeats a byte", kWidth8 + Lit8('A') + "000 0000001 11" + kEnd, 6, {'A', 'A', 'A', 'A', 'A', 'A'}},
      // Match with g = 0 reuses the last distance (2 from the short match): gamma 2 = "00", length 3 = "10".
      {"last distance reuse", kWidth8 + Lit8('a') + Lit8('b') + "000 0000010 00" + "01 00 10" + kEnd, 7,
       {'a', 'b', 'a', 'b', 'a', 'b', 'a'}},
      {"literal before any width token", Lit8('x') + kEnd, 1, {}},
      {"distance before the start", kWidth8 + Lit8('a') + "000 0000010 00" + kEnd, 3, {}},
      {"one-byte copy before the start", kWidth8 + "001 0011" + kEnd, 1, {}},
      {"more bytes than declared", kWidth8 + Lit8('a') + Lit8('b') + kEnd, 1, {}},
      {"fewer bytes than declared", kWidth8 + Lit8('a') + kEnd, 2, {}},
      {"no end token: stream runs out", kWidth8 + Lit8('a') + Lit8('b'), 2, {}},
      {"gamma that never ends", kWidth8 + Lit8('a') + "01" + std::string(200, '1'), 1, {}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> block = MakeBlock(c.bits, c.declared);
    EXPECT_EQ(Decode(block), c.expected) << c.what;
  }
}

TEST(DecodeBlock, StreamCutOffBeforeItsEndFails) {
  std::vector<uint8_t> block = ReadData("long_d14335.jc");
  // (A partial last word is padded with zero bits, so whole words are cut.)
  for (size_t cut : {size_t(4), size_t(8), size_t(100), block.size() - kBlockHeaderSize}) {
    std::vector<uint8_t> shorter(block.begin(), block.end() - long(cut));
    EXPECT_TRUE(Decode(shorter).empty()) << "cut " << cut;
  }
}

TEST(DecodeBlock, RefusesWrongMagicAndSmallDestinations) {
  std::vector<uint8_t> block = ReadData("literals8.jc");
  std::vector<uint8_t> out(64);
  std::vector<uint8_t> wrong = block;
  wrong[1] = 'X';
  EXPECT_EQ(DecodeBlock(wrong.data(), wrong.size(), out.data(), out.size()), 0u);
  EXPECT_EQ(DecodeBlock(block.data(), 9, out.data(), out.size()), 0u) << "shorter than a header";
  EXPECT_EQ(DecodeBlock(block.data(), block.size(), out.data(), 4), 0u) << "5 bytes do not fit in 4";
  std::vector<uint8_t> runs = ReadData("raw_runs.jc");
  EXPECT_EQ(DecodeBlock(runs.data(), runs.size(), out.data(), out.size()), 0u);
}

TEST(DecodeBlock, ChecksumCases) {
  EXPECT_TRUE(Decode(ReadData("bad_checksum.jc")).empty());
  // Under four bytes the checksum is 0, so a stored non-zero checksum fails.
  const uint8_t two[] = {'x', 'y'};
  EXPECT_EQ(BlockChecksum(two, 2), 0u);
  std::vector<uint8_t> twoBytes = ReadData("two_bytes.jc");
  twoBytes[6] = 1;
  EXPECT_TRUE(Decode(twoBytes).empty());
  // A stored 0 is never compared, whatever the data.
  std::vector<uint8_t> noSum = ReadData("no_sum.jc");
  ASSERT_EQ(noSum[6] | noSum[7] | noSum[8] | noSum[9], 0);
  EXPECT_EQ(Decode(noSum).size(), 11u);
  // Nine bytes: words 0..3, 4..7 and the overlapping last word 5..8.
  std::vector<uint8_t> nine = ReadData("nine_bytes_sum.out");
  uint32_t sum = 0;
  for (size_t at : {0, 4, 5}) {
    uint32_t w = uint32_t(nine[at]) | uint32_t(nine[at + 1]) << 8 | uint32_t(nine[at + 2]) << 16 |
                 uint32_t(nine[at + 3]) << 24;
    sum += w;
    sum ^= (w << 1) + 1 + (w >> 31);
  }
  EXPECT_EQ(BlockChecksum(nine.data(), nine.size()), sum);
  std::vector<uint8_t> block = ReadData("nine_bytes_sum.jc");
  EXPECT_EQ(uint32_t(block[6]) | uint32_t(block[7]) << 8 | uint32_t(block[8]) << 16 | uint32_t(block[9]) << 24, sum);
}

TEST(DecodeBlock, DistanceThresholdAddsOneByteAt639) {
  // Same coded length; the farther distance decodes one byte longer.
  EXPECT_EQ(Decode(ReadData("long_d639.jc")).size(), Decode(ReadData("long_d638.jc")).size() + 1);
}

}  // namespace
