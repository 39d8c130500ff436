// Hash-chain match finder for the block encoder: for a position it lists the
// nearest earlier occurrence of each growing match length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velva::pack {

struct MatchCandidate {
  uint32_t length;    // bytes
  uint32_t distance;  // bytes back from the position, ≥ 1
};

class MatchFinder {
 public:
  // data must outlive the finder; positions are visited in increasing order,
  // each exactly once, through Find or Insert.
  MatchFinder(const uint8_t* data, size_t size, int chainDepth);

  // Candidates at pos of length ≥ 3 and ≤ maxLength, ordered by length, each
  // with the smallest distance found for it; the search ends early once a
  // candidate reaches enough bytes. Also records pos.
  void Find(size_t pos, size_t maxLength, size_t enough, std::vector<MatchCandidate>& out);
  // Records pos without searching.
  void Insert(size_t pos);
  // Distance of the nearest earlier position with the same two bytes, or 0.
  uint32_t NearestPair(size_t pos) const;

 private:
  uint32_t Hash3(size_t pos) const;

  const uint8_t* data_;
  size_t size_;
  int chainDepth_;
  int hashShift_;
  std::vector<uint32_t> head_;
  std::vector<uint32_t> prev_;
  std::vector<uint32_t> pairHead_;
};

// Length of the common prefix of a and b, at most limit bytes.
size_t MatchLength(const uint8_t* a, const uint8_t* b, size_t limit);

}  // namespace velva::pack
