// Internal to platform/gfx: which bundled font stands in for each Windows family
// the programs name. The table is the same on every system; each system looks the
// candidates up in its own way (fontconfig, DirectWrite).
#pragma once

#include <string>
#include <vector>

namespace velva::gfx {

struct FamilyCandidate {
  const char* family;
  bool bold;  // use the bold face of this family
};

// The candidates for family (compared without regard to ASCII case), in order of
// preference; nullptr for a family the table does not know.
const std::vector<FamilyCandidate>* BundledCandidates(const std::string& family);

// Where unknown families, and known ones whose candidates are all missing, end.
const std::vector<FamilyCandidate>& DefaultCandidates();

// ASCII case-insensitive equality, as font family names are compared.
bool SameFamilyName(const std::string& a, const std::string& b);

}  // namespace velva::gfx
