// Three-byte hash chains for long candidates and a table of the last position
// of every byte pair for two-byte short matches.
#include "tools/pack/match_finder.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace velva::pack {
namespace {

// Hash table size grows with the input, up to 2^20 heads.
int HashBits(size_t size) { return std::clamp(int(std::bit_width(size)), 8, 20); }
// Once a match this long is known, only a few more candidates are examined.
constexpr size_t kGoodLength = 24;
// Marks an empty hash head, the end of a chain, and a byte pair not yet seen.
constexpr uint32_t kNone = UINT32_MAX;

}  // namespace

size_t MatchLength(const uint8_t* a, const uint8_t* b, size_t limit) {
  size_t n = 0;
  while (n + 8 <= limit) {
    uint64_t x, y;
    std::memcpy(&x, a + n, 8);
    std::memcpy(&y, b + n, 8);
    if (x != y) {
      // On little-endian, the first differing byte is the lowest set bit of x ^ y divided by
      // eight. A first difference at byte 3 sets a bit in 24..31, giving 3. On other byte orders,
      // the byte loop finds the difference within these eight bytes.
      if constexpr (std::endian::native == std::endian::little) return n + size_t(std::countr_zero(x ^ y) / 8);
      while (a[n] == b[n]) ++n;
      return n;
    }
    n += 8;
  }
  while (n < limit && a[n] == b[n]) ++n;
  return n;
}

MatchFinder::MatchFinder(const uint8_t* data, size_t size, int chainDepth)
    : data_(data),
      size_(size),
      chainDepth_(chainDepth),
      hashShift_(32 - HashBits(size)),
      head_(size_t(1) << HashBits(size), kNone),
      prev_(size, kNone),
      pairHead_(65536, kNone) {}

uint32_t MatchFinder::Hash3(size_t pos) const {
  uint32_t v = uint32_t(data_[pos]) << 16 | uint32_t(data_[pos + 1]) << 8 | data_[pos + 2];
  return (v * 2654435761u) >> hashShift_;
}

void MatchFinder::Insert(size_t pos) {
  if (pos + 3 <= size_) {
    uint32_t h = Hash3(pos);
    // Each position links to the previous one with the same hash, newest first, so walking a chain
    // visits growing distances.
    prev_[pos] = head_[h];
    head_[h] = uint32_t(pos);
  }
  // Only the latest position of each byte pair is kept.
  if (pos + 2 <= size_) pairHead_[uint32_t(data_[pos]) << 8 | data_[pos + 1]] = uint32_t(pos);
}

uint32_t MatchFinder::NearestPair(size_t pos) const {
  if (pos + 2 > size_) return 0;
  uint32_t p = pairHead_[uint32_t(data_[pos]) << 8 | data_[pos + 1]];
  // p equals pos once pos has been recorded. NearestPair must therefore be called before Find or
  // Insert at pos to see an earlier pair.
  return p == kNone || p >= pos ? 0 : uint32_t(pos - p);
}

void MatchFinder::Find(size_t pos, size_t maxLength, size_t enough, std::vector<MatchCandidate>& out) {
  out.clear();
  if (pos + 3 <= size_ && maxLength >= 3) {
    const uint8_t* cur = data_ + pos;
    // Starting at 2 admits only matches of 3 or more bytes; each accepted candidate must be longer
    // than the previous one.
    size_t best = 2;
    int depth = chainDepth_;
    for (uint32_t c = head_[Hash3(pos)]; c != kNone && depth-- > 0; c = prev_[c]) {
      const uint8_t* cand = data_ + c;
      // A candidate can only beat best if it also matches at index best. That byte and the first
      // byte are compared before the full comparison.
      if (cand[best] != cur[best] || cand[0] != cur[0]) continue;
      size_t len = MatchLength(cur, cand, maxLength);
      if (len <= best) continue;
      // Crossing kGoodLength cuts the remaining search: with depth 24, at most 3 more candidates
      // are examined.
      if (best < kGoodLength && len >= kGoodLength) depth = std::min(depth, chainDepth_ / 8);
      best = len;
      out.push_back({uint32_t(len), uint32_t(pos - c)});
      if (len >= maxLength || len >= enough) break;
    }
  }
  // pos is recorded after the search so it never matches itself.
  Insert(pos);
}

}  // namespace velva::pack
