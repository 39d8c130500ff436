// Bit-stream decoder for "JC" blocks. Words of the stream are little-endian and
// consumed from their top bit down; a 64-bit buffer holds up to two words.
#include "installer/package/block_decoder.h"

#include <array>
#include <cstring>

namespace velva::installer {
namespace {

uint32_t LoadLe32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Gamma numbers above this cannot describe anything that fits in memory.
constexpr uint64_t kMaxGamma = uint64_t(1) << 40;

// Gamma numbers that end within the next 8 bits (up to four bit pairs),
// looked up by those bits: the value and the bits it takes; 0 bits when
// the number runs longer.
struct GammaCode {
  uint8_t value;
  uint8_t bits;
};

constexpr std::array<GammaCode, 256> MakeGammaTable() {
  std::array<GammaCode, 256> table{};
  for (uint32_t byte = 0; byte < 256; ++byte) {
    uint32_t v = 1;
    for (int pair = 0; pair < 4; ++pair) {
      v = v * 2 + ((byte >> (7 - 2 * pair)) & 1);
      if (((byte >> (6 - 2 * pair)) & 1) == 0) {
        table[byte] = {uint8_t(v), uint8_t(2 * pair + 2)};
        break;
      }
    }
  }
  return table;
}

constexpr std::array<GammaCode, 256> kGammaTable = MakeGammaTable();

// Decoder state kept in locals of one function so that the bit buffer and the
// output pointer stay in registers on the literal path.
class StreamDecoder {
 public:
  StreamDecoder(const uint8_t* in, const uint8_t* inEnd, uint8_t* dst, size_t limit, size_t capacity)
      : p_(in), inEnd_(inEnd), begin_(dst), out_(dst), end_(dst + limit), capEnd_(dst + capacity) {}

  // Decodes tokens until the end-of-stream token. Returns the bytes produced,
  // or -1 for a damaged stream.
  int64_t Run() {
    uint64_t buf = 0;
    int count = 0;
    uint8_t* out = out_;
    for (;;) {
      if (count < 32) Refill(buf, count);
      if (int64_t(buf) < 0) {
        if (!Literals(buf, count, out)) return -1;
        continue;
      }
      uint32_t second = uint32_t(buf >> 62) & 1;
      uint32_t third = uint32_t(buf >> 61) & 1;
      bool ok;
      if (second) {
        buf <<= 2;
        count -= 2;
        ok = Match(buf, count, out);
      } else {
        buf <<= 3;
        count -= 3;
        if (third) {
          ok = OneByte(buf, count, out);
        } else {
          bool end = false;
          ok = ShortMatch(buf, count, out, end);
          if (end) return Overrun(count) ? -1 : out - begin_;
        }
      }
      if (!ok || overrun_) return -1;
    }
  }

 private:
  // A run of literal tokens. Works on copies in locals: stores through the
  // output pointer could otherwise alias every member and force reloads.
  bool Literals(uint64_t& bufRef, int& countRef, uint8_t*& outRef) {
    if (literalBits_ == 0) return false;
    const int width = literalBits_ + 1;
    const uint32_t mask = literalMask_;
    const uint32_t base = literalBase_;
    uint8_t* const end = end_;
    uint64_t buf = bufRef;
    int count = countRef;
    uint8_t* out = outRef;
    const uint8_t* p = p_;
    do {
      if (out == end) return false;
      *out++ = uint8_t(((buf >> (64 - width)) & mask) + base);
      buf <<= width;
      count -= width;
      if (count < 32) {
        if (inEnd_ - p >= 4) {
          buf |= uint64_t(LoadLe32(p)) << (32 - count);
          p += 4;
          count += 32;
        } else {
          p_ = p;
          Refill(buf, count);
          p = p_;
        }
      }
    } while (int64_t(buf) < 0);
    p_ = p;
    bufRef = buf;
    countRef = count;
    outRef = out;
    return true;
  }

  void Refill(uint64_t& buf, int& count) {
    uint32_t w = 0;
    if (inEnd_ - p_ >= 4) {
      w = LoadLe32(p_);
      p_ += 4;
    } else if (p_ < inEnd_) {
      uint8_t tail[4] = {0, 0, 0, 0};
      std::memcpy(tail, p_, size_t(inEnd_ - p_));
      w = LoadLe32(tail);
      p_ = inEnd_;
    } else if (++phantomWords_ > 2) {
      // Behind the end only zero bits come, which end any stream within a
      // few tokens; more than that is a damaged stream.
      overrun_ = true;
    }
    buf |= uint64_t(w) << (32 - count);
    count += 32;
  }

  // True once bits behind the end of the block were consumed.
  bool Overrun(int count) const { return overrun_ || phantomWords_ * 32 > count; }

  uint32_t Bits(uint64_t& buf, int& count, int n) {  // n ≤ 32
    if (n == 0) return 0;
    if (count < n) Refill(buf, count);
    uint32_t v = uint32_t(buf >> (64 - n));
    buf <<= n;
    count -= n;
    return v;
  }

  uint64_t Gamma(uint64_t& buf, int& count) {
    if (count < 8) Refill(buf, count);
    GammaCode code = kGammaTable[buf >> 56];
    if (code.bits != 0) {
      buf <<= code.bits;
      count -= code.bits;
      return code.value;
    }
    uint64_t v = 1;
    do {
      if (count < 2) Refill(buf, count);
      v = v * 2 + (buf >> 63);
      uint64_t more = (buf >> 62) & 1;
      buf <<= 2;
      count -= 2;
      if (!more) return v;
    } while (v < kMaxGamma);
    overrun_ = true;
    return 0;
  }

  bool Copy(uint8_t*& out, uint64_t dist, uint64_t len) {
    if (dist == 0 || dist > uint64_t(out - begin_) || len > uint64_t(end_ - out)) return false;
    const uint8_t* src = out - dist;
    uint8_t* d = out;
    out += len;
    if (dist >= 8 && uint64_t(capEnd_ - d) >= len + 8) {
      // Chunks of 8 never overlap their own source when the distance is ≥ 8;
      // the last chunk may spill into the slack behind the copy.
      do {
        std::memcpy(d, src, 8);
        d += 8;
        src += 8;
      } while (d < out);
    } else if (dist == 1) {
      std::memset(d, *src, len);
    } else {
      while (d < out) *d++ = *src++;
    }
    return true;
  }

  static uint64_t LengthBonus(uint64_t dist) {
    if (dist <= 127) return 4;
    if (dist <= 638) return 0;
    if (dist <= 14334) return 1;
    if (dist <= 65535) return 2;
    return 3;
  }

  bool Match(uint64_t& buf, int& count, uint8_t*& out) {
    uint64_t g = Gamma(buf, count) - 2;
    if (g == 0) return Copy(out, lastDistance_, Gamma(buf, count));
    if (g - 1 > (UINT64_MAX >> 1 >> indexBits_)) return false;
    uint64_t low = indexBits_ <= 32 ? Bits(buf, count, indexBits_)
                                    : uint64_t(Bits(buf, count, indexBits_ - 32)) << 32 | Bits(buf, count, 32);
    uint64_t dist = ((g - 1) << indexBits_) + low;
    lastDistance_ = dist;
    return Copy(out, dist, Gamma(buf, count) + LengthBonus(dist));
  }

  bool ShortMatch(uint64_t& buf, int& count, uint8_t*& out, bool& end) {
    uint32_t dist = Bits(buf, count, 7);
    uint32_t len = Bits(buf, count, 2) + 2;
    if (dist != 0) {
      lastDistance_ = dist;
      return Copy(out, dist, len);
    }
    if (len == 2) {
      end = true;
      return true;
    }
    indexBits_ = int(Bits(buf, count, int(len) + 1));
    return true;
  }

  bool OneByte(uint64_t& buf, int& count, uint8_t*& out) {
    int v = int(Bits(buf, count, 4)) - 1;
    if (v == 0) {
      if (out == end_) return false;
      *out++ = 0;
      return true;
    }
    if (v > 0) return Copy(out, uint64_t(v), 1);
    if (Bits(buf, count, 1)) return RawRuns(buf, count, out);
    literalBits_ = 7 + int(Bits(buf, count, 1));
    literalMask_ = (1u << literalBits_) - 1;
    literalBase_ = literalBits_ == 7 ? Bits(buf, count, 8) : 0;
    return true;
  }

  bool RawRuns(uint64_t& buf, int& count, uint8_t*& out) {
    do {
      if (end_ - out < 256) return false;
      for (int i = 0; i < 256; ++i) *out++ = uint8_t(Bits(buf, count, 8));
      if (Overrun(count)) return false;
    } while (Bits(buf, count, 1));
    return true;
  }

  const uint8_t* p_;
  const uint8_t* inEnd_;
  uint8_t* begin_;
  uint8_t* out_;
  uint8_t* end_;
  uint8_t* capEnd_;
  int phantomWords_ = 0;
  bool overrun_ = false;
  uint64_t lastDistance_ = 1;
  int indexBits_ = 8;
  int literalBits_ = 0;
  uint32_t literalMask_ = 0;
  uint32_t literalBase_ = 0;
};

}  // namespace

int64_t BlockDecodedSize(const uint8_t* block, size_t blockSize) {
  if (block == nullptr || blockSize < kBlockHeaderSize || block[0] != 'J' || block[1] != 'C') return -1;
  return LoadLe32(block + 2);
}

uint32_t BlockChecksum(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  uint32_t sum = 0;
  auto add = [&sum](uint32_t w) {
    sum += w;
    sum ^= (w << 1) + 1 + (w >> 31);
  };
  size_t i = 0;
  for (; i + 4 <= size; i += 4) add(LoadLe32(data + i));
  if (i < size) add(LoadLe32(data + size - 4));
  return sum;
}

size_t DecodeBlock(const uint8_t* block, size_t blockSize, uint8_t* dst, size_t dstCapacity) {
  int64_t declared = BlockDecodedSize(block, blockSize);
  if (declared < 0 || dst == nullptr || uint64_t(declared) > dstCapacity) return 0;
  StreamDecoder decoder(block + kBlockHeaderSize, block + blockSize, dst, size_t(declared), dstCapacity);
  if (decoder.Run() != declared) return 0;
  uint32_t stored = LoadLe32(block + 6);
  if (stored != 0 && stored != BlockChecksum(dst, size_t(declared))) return 0;
  return size_t(declared);
}

}  // namespace velva::installer
