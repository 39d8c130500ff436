// Bit-stream decoder for "JC" blocks. Words of the stream are little-endian and
// consumed from their top bit down; a 64-bit buffer keeps up to two words.
#include "installer/package/block_decoder.h"

#include <cstring>

namespace velva::package {
namespace {

uint32_t LoadLe32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Gamma numbers above this cannot describe anything that fits in memory.
constexpr uint64_t kMaxGamma = uint64_t(1) << 40;

class BitReader {
 public:
  BitReader(const uint8_t* p, const uint8_t* end) : p_(p), end_(end) {}

  uint32_t Bit() {
    Ensure(1);
    uint32_t b = uint32_t(buf_ >> 63);
    buf_ <<= 1;
    --count_;
    return b;
  }

  // n ≤ 32.
  uint32_t Bits(int n) {
    if (n == 0) return 0;
    Ensure(n);
    uint32_t v = uint32_t(buf_ >> (64 - n));
    buf_ <<= n;
    count_ -= n;
    return v;
  }

  uint64_t Gamma() {
    uint64_t v = 1;
    do {
      Ensure(2);
      v = v * 2 + (buf_ >> 63);
      uint64_t more = (buf_ >> 62) & 1;
      buf_ <<= 2;
      count_ -= 2;
      if (!more) return v;
    } while (v < kMaxGamma);
    overrun_ = true;
    return 0;
  }

  // True once bits behind the end of the block were consumed; the reader then
  // only ever yields zero bits, which end any stream within a few tokens.
  bool Overrun() const { return overrun_ || phantomWords_ * 32 > count_; }

 private:
  void Ensure(int n) {
    if (count_ < n) Refill();
  }

  void Refill() {
    uint32_t w = 0;
    if (end_ - p_ >= 4) {
      w = LoadLe32(p_);
      p_ += 4;
    } else if (p_ < end_) {
      uint8_t tail[4] = {0, 0, 0, 0};
      std::memcpy(tail, p_, size_t(end_ - p_));
      w = LoadLe32(tail);
      p_ = end_;
    } else if (++phantomWords_ > 2) {
      overrun_ = true;
    }
    buf_ |= uint64_t(w) << (32 - count_);
    count_ += 32;
  }

  const uint8_t* p_;
  const uint8_t* end_;
  uint64_t buf_ = 0;
  int count_ = 0;
  int phantomWords_ = 0;
  bool overrun_ = false;
};

class Output {
 public:
  Output(uint8_t* dst, size_t limit, size_t capacity)
      : begin_(dst), out_(dst), end_(dst + limit), capEnd_(dst + capacity) {}

  bool Put(uint8_t b) {
    if (out_ == end_) return false;
    *out_++ = b;
    return true;
  }

  bool Copy(uint64_t dist, uint64_t len) {
    if (dist == 0 || dist > uint64_t(out_ - begin_) || len > uint64_t(end_ - out_)) return false;
    const uint8_t* src = out_ - dist;
    uint8_t* d = out_;
    out_ += len;
    if (dist >= 8 && uint64_t(capEnd_ - d) >= len + 8) {
      // Chunks of 8 never overlap their own source when the distance is ≥ 8;
      // the last chunk may spill into the slack behind the copy.
      do {
        std::memcpy(d, src, 8);
        d += 8;
        src += 8;
      } while (d < out_);
    } else if (dist == 1) {
      std::memset(d, *src, len);
    } else {
      while (d < out_) *d++ = *src++;
    }
    return true;
  }

  size_t Size() const { return size_t(out_ - begin_); }

 private:
  uint8_t* begin_;
  uint8_t* out_;
  uint8_t* end_;
  uint8_t* capEnd_;
};

class StreamDecoder {
 public:
  StreamDecoder(BitReader& in, Output& out) : in_(in), out_(out) {}

  // Decodes tokens until the end-of-stream token; false on a damaged stream.
  bool Run() {
    for (;;) {
      bool ok;
      if (in_.Bit()) {
        ok = Literal();
      } else if (in_.Bit()) {
        ok = Match();
      } else if (in_.Bit()) {
        ok = OneByte();
      } else {
        bool end = false;
        ok = ShortMatch(end);
        if (end) return !in_.Overrun();
      }
      if (!ok || in_.Overrun()) return false;
    }
  }

 private:
  bool Literal() {
    if (literalBits_ == 0) return false;
    return out_.Put(uint8_t(in_.Bits(literalBits_) + literalBase_));
  }

  static uint64_t LengthBonus(uint64_t dist) {
    if (dist <= 127) return 4;
    if (dist <= 638) return 0;
    if (dist <= 14334) return 1;
    if (dist <= 65535) return 2;
    return 3;
  }

  bool Match() {
    uint64_t g = in_.Gamma() - 2;
    if (g == 0) return out_.Copy(lastDistance_, in_.Gamma());
    if (g - 1 > (UINT64_MAX >> 1 >> indexBits_)) return false;
    uint64_t dist = ((g - 1) << indexBits_) + IndexBits();
    lastDistance_ = dist;
    return out_.Copy(dist, in_.Gamma() + LengthBonus(dist));
  }

  uint64_t IndexBits() {
    if (indexBits_ <= 32) return in_.Bits(indexBits_);
    uint64_t high = in_.Bits(indexBits_ - 32);
    return (high << 32) | in_.Bits(32);
  }

  bool ShortMatch(bool& end) {
    uint32_t dist = in_.Bits(7);
    uint32_t len = in_.Bits(2) + 2;
    if (dist != 0) {
      lastDistance_ = dist;
      return out_.Copy(dist, len);
    }
    if (len == 2) {
      end = true;
      return true;
    }
    indexBits_ = int(in_.Bits(int(len) + 1));
    return true;
  }

  bool OneByte() {
    int v = int(in_.Bits(4)) - 1;
    if (v == 0) return out_.Put(0);
    if (v > 0) return out_.Copy(uint64_t(v), 1);
    if (in_.Bit()) return RawRuns();
    literalBits_ = 7 + int(in_.Bit());
    literalBase_ = literalBits_ == 7 ? in_.Bits(8) : 0;
    return true;
  }

  bool RawRuns() {
    do {
      for (int i = 0; i < 256; ++i) {
        if (!out_.Put(uint8_t(in_.Bits(8)))) return false;
      }
      if (in_.Overrun()) return false;
    } while (in_.Bit());
    return true;
  }

  BitReader& in_;
  Output& out_;
  uint64_t lastDistance_ = 1;
  int indexBits_ = 8;
  int literalBits_ = 0;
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
  BitReader in(block + kBlockHeaderSize, block + blockSize);
  Output out(dst, size_t(declared), dstCapacity);
  StreamDecoder decoder(in, out);
  if (!decoder.Run() || out.Size() != uint64_t(declared)) return 0;
  uint32_t stored = LoadLe32(block + 6);
  if (stored != 0 && stored != BlockChecksum(dst, out.Size())) return 0;
  return out.Size();
}

}  // namespace velva::package
