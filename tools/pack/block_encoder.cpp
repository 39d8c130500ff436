// Block encoder: chunks of the input are parsed by a forward shortest-path
// search over exact token bit costs, then written as the bit stream the
// installer decodes (little-endian 32-bit words, filled from the top bit).
#include "tools/pack/block_encoder.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "installer/package/block_decoder.h"
#include "tools/pack/match_finder.h"

namespace velva::pack {
namespace {

// The parser searches one 64 KiB chunk at a time, so its per-position arrays hold at most 65537
// entries.
constexpr size_t kChunk = size_t(1) << 16;
constexpr uint32_t kInfinite = std::numeric_limits<uint32_t>::max();
// One raw token's cost: the 7-bit escape, the flag bit, 256 bytes of 8 bits and the continuation
// bit that RawRuns writes, 2057 bits in all.
constexpr uint32_t kRawRunBits = 3 + 4 + 1 + 256 * 8 + 1;

enum class Kind : uint8_t { kLiteral, kZero, kOneByte, kShort, kRep, kLong, kRaw };

struct Token {
  Kind kind;
  uint32_t length;
  uint32_t distance;
};

// Gamma writes two bits for every bit below the top one, so n = 5, three bits wide, costs 4; n
// must be at least 1.
uint32_t GammaBits(uint64_t n) { return 2 * uint32_t(std::bit_width(n) - 1); }

// Subtracted from a long match's length before coding, so farther distances need longer matches;
// up to distance 127, the shortest long match is 6.
uint32_t LengthBonus(uint32_t dist) {
  if (dist <= 127) return 4;
  if (dist <= 638) return 0;
  if (dist <= 14334) return 1;
  if (dist <= 65535) return 2;
  return 3;
}

// Length 10 at distance 1000: the bonus is 1, Gamma(6) costs 4 and Gamma(9) costs 6, for 2 + 4 + 8
// + 6 = 20 bits, the layout Emitter writes.
uint32_t LongMatchBits(uint32_t len, uint32_t dist) {
  uint32_t bonus = LengthBonus(dist);
  if (len < bonus + 2) return kInfinite;
  return 2 + GammaBits((dist >> 8) + 3) + 8 + GammaBits(len - bonus);
}

// 2 prefix bits plus Gamma(2); being below any long match's (dist >> 8) + 3, that value marks a
// repeat.
uint32_t RepMatchBits(uint32_t len) { return 4 + GammaBits(len); }

// Cheapest new-distance match of len bytes at dist, as a token kind and its bits.
std::pair<Kind, uint32_t> MatchChoice(uint32_t len, uint32_t dist) {
  uint32_t bits = LongMatchBits(len, dist);
  // A short token costs a fixed 12 bits and holds lengths 2 to 5; length 4 at distance 100 has no
  // long form at all, so it is written short.
  if (dist <= 127 && len <= 5 && 12 < bits) return {Kind::kShort, 12};
  return {Kind::kLong, bits};
}

// Collects bits in a 64-bit accumulator and flushes each full 32 bits as a little-endian word,
// with the earliest bit in the word's top bit.
class BitWriter {
 public:
  // Appends the low n bits of value, n ≤ 32, top bit first.
  void Put(uint32_t value, int n) {
    acc_ = acc_ << n | (value & uint32_t((uint64_t(1) << n) - 1));
    used_ += n;
    if (used_ >= 32) {
      used_ -= 32;
      Flush(uint32_t(acc_ >> used_));
      acc_ &= (uint64_t(1) << used_) - 1;
    }
  }
  void PutBit(uint32_t bit) { Put(bit, 1); }
  void Gamma(uint64_t n) {
    // The top bit is implied; each lower bit is followed by a 1 while more follow, so 5 (101)
    // writes 0, 1, 1, 0.
    for (int i = std::bit_width(n) - 2; i >= 0; --i) {
      PutBit(uint32_t(n >> i) & 1);
      PutBit(i > 0);
    }
  }
  std::vector<uint8_t> Finish(std::vector<uint8_t> out) {
    // Pads the last word with zero bits; the header bytes come first.
    if (used_ > 0) Flush(uint32_t(acc_ << (32 - used_)));
    out.insert(out.end(), bytes_.begin(), bytes_.end());
    return out;
  }

 private:
  void Flush(uint32_t word) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(uint8_t(word >> (8 * i)));
  }
  std::vector<uint8_t> bytes_;
  uint64_t acc_ = 0;
  int used_ = 0;
};

// Literal width for the whole block: 7 bits with a base when every byte value
// fits in one window of 128, else 8 bits.
struct LiteralMode {
  int bits = 8;
  uint32_t base = 0;
};

LiteralMode ChooseLiteralMode(const uint8_t* data, size_t size) {
  bool present[256] = {};
  for (size_t i = 0; i < size; ++i) present[data[i]] = true;
  // Takes the first base whose 128-value window, wrapping past 255, covers every present byte:
  // bytes 0x80 and 0xFF give base 128, and empty input gives base 0.
  for (uint32_t base = 0; base < 256; ++base) {
    bool fits = true;
    for (uint32_t v = 0; v < 256 && fits; ++v) fits = !present[v] || ((v - base) & 255) < 128;
    if (fits) return {7, base};
  }
  return {};
}

// cost_[j] is the cheapest bit count reaching chunk offset j, edge_[j] the last token of that path
// and rep_[j] its repeat distance afterwards; the match finder spans the whole input, so matches
// reach into earlier chunks.
class Parser {
 public:
  Parser(const uint8_t* data, size_t size, LiteralMode mode, const EncoderOptions& options)
      : data_(data),
        size_(size),
        mode_(mode),
        nice_(size_t(std::max(options.niceLength, 8))),
        finder_(data, size, std::max(options.chainDepth, 1)),
        cost_(std::min(kChunk, size) + 1),
        rep_(std::min(kChunk, size) + 1),
        edge_(std::min(kChunk, size) + 1) {}

  std::vector<Token> Run() {
    std::vector<Token> tokens;
    // The repeat distance starts at 1 and carries across chunks.
    uint32_t rep = 1;
    for (size_t start = 0; start < size_; start += kChunk) {
      size_t n = std::min(kChunk, size_ - start);
      rep = ParseChunk(start, n, rep, tokens);
    }
    return tokens;
  }

 private:
  uint32_t ParseChunk(size_t start, size_t n, uint32_t rep, std::vector<Token>& tokens) {
    // Only n + 1 entries are reset, because the last chunk can be shorter.
    std::fill(cost_.begin(), cost_.begin() + long(n) + 1, kInfinite);
    cost_[0] = 0;
    rep_[0] = rep;
    size_t skipUntil = 0;
    for (size_t j = 0; j < n; ++j) {
      // Skipped or unreachable positions are still inserted so later searches can match them.
      if (j < skipUntil || cost_[j] == kInfinite) {
        finder_.Insert(start + j);
        continue;
      }
      skipUntil = Expand(start, j, n);
    }
    size_t first = tokens.size();
    // Follows edge_ back from n, then reverses the tokens into input order.
    for (size_t j = n; j > 0; j -= edge_[j].length) tokens.push_back(edge_[j]);
    std::reverse(tokens.begin() + long(first), tokens.end());
    return rep_[n];
  }

  void Relax(size_t to, uint32_t bits, Token token, uint32_t rep) {
    // Only a strictly cheaper path replaces the stored one, so on ties the first token offered
    // stays.
    if (bits < cost_[to]) {
      cost_[to] = bits;
      edge_[to] = token;
      rep_[to] = rep;
    }
  }

  // Adds every token that can start at chunk offset j; returns the offset up
  // to which positions need no expansion of their own.
  size_t Expand(size_t start, size_t j, size_t n) {
    size_t pos = start + j;
    size_t maxLength = n - j;
    uint32_t base = cost_[j];
    uint32_t rep = rep_[j];
    uint32_t pair = finder_.NearestPair(pos);
    finder_.Find(pos, maxLength, nice_, candidates_);
    // A repeat match is tried only when its distance reaches no further back than the input start.
    size_t repLength = rep <= pos ? MatchLength(data_ + pos, data_ + pos - rep, maxLength) : 0;
    size_t longest = candidates_.empty() ? 0 : candidates_.back().length;
    // At nice length the search turns greedy: only the longest match is added, a repeat winning
    // ties, and the positions it covers are not expanded.
    if (std::max(longest, repLength) >= nice_) return TakeLong(j, base, rep, repLength, longest);
    SingleBytes(pos, j, base, rep);
    for (size_t len = 2; len <= repLength; ++len)
      Relax(j + len, base + RepMatchBits(uint32_t(len)), {Kind::kRep, uint32_t(len), rep}, rep);
    // A two-byte match at a distance that fits in 7 bits and differs from rep, for a fixed 12
    // bits.
    if (pair != 0 && pair <= 127 && pair != rep && j + 2 <= n)
      Relax(j + 2, base + 12, {Kind::kShort, 2, pair}, pair);
    Matches(j, base, rep);
    if (mode_.bits == 8 && j + 256 <= n) Relax(j + 256, base + kRawRunBits, {Kind::kRaw, 256, 0}, rep);
    return 0;
  }

  size_t TakeLong(size_t j, uint32_t base, uint32_t rep, size_t repLength, size_t longest) {
    if (repLength >= longest) {
      Relax(j + repLength, base + RepMatchBits(uint32_t(repLength)), {Kind::kRep, uint32_t(repLength), rep}, rep);
      return j + repLength;
    }
    uint32_t dist = candidates_.back().distance;
    auto [kind, bits] = MatchChoice(uint32_t(longest), dist);
    Relax(j + longest, base + bits, {kind, uint32_t(longest), dist}, dist);
    return j + longest;
  }

  void SingleBytes(size_t pos, size_t j, uint32_t base, uint32_t rep) {
    uint8_t b = data_[pos];
    Relax(j + 1, base + 1 + uint32_t(mode_.bits), {Kind::kLiteral, 1, 0}, rep);
    if (b == 0) {
      Relax(j + 1, base + 7, {Kind::kZero, 1, 0}, rep);
      return;
    }
    // Uses the nearest earlier equal byte within 14; it is written as d + 1 in 4 bits after a
    // 3-bit prefix.
    for (uint32_t d = 1; d <= 14 && d <= pos; ++d) {
      if (data_[pos - d] == b) {
        Relax(j + 1, base + 7, {Kind::kOneByte, 1, d}, rep);
        return;
      }
    }
  }

  void Matches(size_t j, uint32_t base, uint32_t rep) {
    // Each candidate offers the lengths above the previous candidate's, from 3 up; candidates at
    // the repeat distance are left to the rep tokens but still advance from.
    uint32_t from = 3;
    for (const MatchCandidate& c : candidates_) {
      if (c.distance != rep) {
        for (uint32_t len = from; len <= c.length; ++len) {
          auto [kind, bits] = MatchChoice(len, c.distance);
          if (bits != kInfinite) Relax(j + len, base + bits, {kind, len, c.distance}, c.distance);
        }
      }
      from = c.length + 1;
    }
  }

  const uint8_t* data_;
  size_t size_;
  LiteralMode mode_;
  size_t nice_;
  MatchFinder finder_;
  std::vector<uint32_t> cost_;
  std::vector<uint32_t> rep_;
  std::vector<Token> edge_;
  std::vector<MatchCandidate> candidates_;
};

class Emitter {
 public:
  Emitter(const uint8_t* data, LiteralMode mode) : data_(data), mode_(mode) {
    // The block starts with the escape, a 0 bit, then whether literals are 8 bits wide, then any
    // 7-bit base.
    out_.Put(0b0010000, 7);  // escape: literal width follows
    out_.PutBit(0);
    out_.PutBit(mode.bits == 8);
    if (mode.bits == 7) out_.Put(mode.base, 8);
  }

  std::vector<uint8_t> Finish(const std::vector<Token>& tokens, std::vector<uint8_t> header) {
    for (size_t i = 0; i < tokens.size(); ++i) {
      if (tokens[i].kind == Kind::kRaw) {
        i = RawRuns(tokens, i);
      } else {
        Put(tokens[i]);
      }
    }
    out_.Put(0, 12);  // short match of distance 0, length 2: end of stream
    return out_.Finish(std::move(header));
  }

 private:
  void Put(const Token& t) {
    switch (t.kind) {
      case Kind::kLiteral:
        out_.PutBit(1);
        // Literals are stored relative to the base, modulo 256.
        out_.Put((data_[pos_] - mode_.base) & 255, mode_.bits);
        break;
      case Kind::kZero:
        out_.Put(0b0010001, 7);
        break;
      case Kind::kOneByte:
        out_.Put(0b001, 3);
        out_.Put(t.distance + 1, 4);
        break;
      case Kind::kShort:
        out_.Put(0b000, 3);
        out_.Put(t.distance, 7);
        out_.Put(t.length - 2, 2);
        break;
      case Kind::kRep:
        out_.Put(0b01, 2);
        out_.Gamma(2);
        out_.Gamma(t.length);
        break;
      case Kind::kLong:
        out_.Put(0b01, 2);
        out_.Gamma((t.distance >> 8) + 3);
        out_.Put(t.distance & 255, 8);
        out_.Gamma(t.length - LengthBonus(t.distance));
        break;
      case Kind::kRaw:
        break;
    }
    // pos_ tracks the input position; raw tokens advance it inside RawRuns instead.
    pos_ += t.length;
  }

  // Writes the run of raw tokens starting at index i; returns its last index.
  size_t RawRuns(const std::vector<Token>& tokens, size_t i) {
    // One escape and flag bit cover the whole run, then each token writes 256 bytes followed by a
    // continuation bit.
    out_.Put(0b0010000, 7);
    out_.PutBit(1);
    for (;;) {
      for (int k = 0; k < 256; ++k) out_.Put(data_[pos_++], 8);
      bool more = i + 1 < tokens.size() && tokens[i + 1].kind == Kind::kRaw;
      out_.PutBit(more);
      if (!more) return i;
      ++i;
    }
  }

  const uint8_t* data_;
  LiteralMode mode_;
  BitWriter out_;
  size_t pos_ = 0;
};

// Ten bytes: the two marker letters, then the size and the checksum, each as a little-endian
// 32-bit value.
std::vector<uint8_t> Header(const uint8_t* data, size_t size) {
  uint32_t sum = installer::BlockChecksum(data, size);
  std::vector<uint8_t> h = {'J', 'C'};
  for (uint32_t v : {uint32_t(size), sum})
    for (int i = 0; i < 4; ++i) h.push_back(uint8_t(v >> (8 * i)));
  return h;
}

}  // namespace

std::vector<uint8_t> EncodeBlock(const uint8_t* data, size_t size, const EncoderOptions& options) {
  // The literal mode is fixed for the whole block before parsing, since literal costs depend on
  // it.
  LiteralMode mode = ChooseLiteralMode(data, size);
  std::vector<Token> tokens = Parser(data, size, mode, options).Run();
  return Emitter(data, mode).Finish(tokens, Header(data, size));
}

}  // namespace velva::pack
