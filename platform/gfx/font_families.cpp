// The Windows families the programs use, mapped to free fonts the package brings
// (Liberation, Bebas Neue, DejaVu), so every machine draws the same pixels.
#include "platform/gfx/font_families.h"

#include <algorithm>

namespace velva::gfx {
namespace {

// One Windows name and the bundled families tried for it in order. The bold flag selects the bold
// face, as Arial Black, Impact and System need.
struct FamilyMap {
  const char* name;
  std::vector<FamilyCandidate> candidates;
};

const std::vector<FamilyMap>& KnownFamilies() {
  static const std::vector<FamilyMap> map = {
      {"Times New Roman", {{"Liberation Serif", false}, {"DejaVu Serif", false}}},
      {"Arial", {{"Liberation Sans", false}, {"DejaVu Sans", false}}},
      {"Arial Black", {{"Liberation Sans", true}, {"DejaVu Sans", true}}},
      {"Impact", {{"Bebas Neue", true}, {"DejaVu Sans Condensed", true}, {"Liberation Sans Narrow", true}}},
      {"MS Sans Serif", {{"Liberation Sans", false}, {"DejaVu Sans", false}}},
      {"System", {{"Liberation Sans", true}, {"DejaVu Sans", true}}},
  };
  return map;
}

// Only A-Z are folded and no locale is used, so other bytes compare exactly.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

}  // namespace

bool SameFamilyName(const std::string& a, const std::string& b) {
  // The two-range std::equal is false for different lengths, so "arial" does not match "Arial
  // Black".
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

const std::vector<FamilyCandidate>* BundledCandidates(const std::string& family) {
  // The first case-insensitive match wins. The returned pointer refers into the static table and
  // stays valid for the whole program.
  for (const FamilyMap& known : KnownFamilies())
    if (SameFamilyName(known.name, family)) return &known.candidates;
  return nullptr;
}

const std::vector<FamilyCandidate>& DefaultCandidates() {
  // DejaVu Sans comes first here, while Arial prefers Liberation Sans.
  static const std::vector<FamilyCandidate> list = {{"DejaVu Sans", false}, {"Liberation Sans", false}};
  return list;
}

}  // namespace velva::gfx
