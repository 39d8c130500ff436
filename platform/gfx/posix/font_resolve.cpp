// Family name -> font file through fontconfig: the bundled-font table first,
// then the family itself, then the default candidates, then any sans-serif font.
#include "platform/gfx/posix/font_resolve.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <vector>

#include "platform/gfx/font_families.h"

namespace velva::gfx {
namespace {

// File of family in fontconfig, "" unless the match really is that family
// (fontconfig always answers with some font).
std::string MatchExactly(const char* family, bool bold, bool italic) {
  // The pattern carries weight and slant, but only the answer's family name is compared, so
  // another weight of the right family still counts as a match.
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  // Only the request is freed here; match lives until the path has been copied out of it.
  FcPatternDestroy(pattern);
  std::string file;
  FcChar8* found = nullptr;
  FcChar8* path = nullptr;
  // found and path belong to match, hence the copy into file before match is destroyed.
  if (match && FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch &&
      strcasecmp(reinterpret_cast<const char*>(found), family) == 0 &&
      FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
    file = reinterpret_cast<const char*>(path);
  }
  if (match) FcPatternDestroy(match);
  return file;
}

std::string AnyFont() {
  // The generic alias is matched without any family check, so any file fontconfig answers with is
  // taken.
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  std::string file;
  FcChar8* path = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
    file = reinterpret_cast<const char*>(path);
  if (match) FcPatternDestroy(match);
  return file;
}

// Candidates are tried in list order, with bold ORed in; "" when none is installed.
std::string FirstFound(const std::vector<FamilyCandidate>& list, bool bold, bool italic) {
  for (const FamilyCandidate& c : list) {
    std::string file = MatchExactly(c.family, bold || c.bold, italic);
    if (!file.empty()) return file;
  }
  return "";
}

}  // namespace

std::string ResolveFontFile(const std::string& family, bool bold, bool italic) {
  // Fontconfig must initialise before any matching; otherwise "".
  if (!FcInit()) return "";
  // Null when the family has no bundled entry. An entry whose candidates are all missing falls
  // through to the name itself.
  if (const std::vector<FamilyCandidate>* known = BundledCandidates(family)) {
    std::string file = FirstFound(*known, bold, italic);
    if (!file.empty()) return file;
  }
  // An empty family skips the exact match and goes to the default candidates.
  std::string file = family.empty() ? "" : MatchExactly(family.c_str(), bold, italic);
  if (file.empty()) file = FirstFound(DefaultCandidates(), bold, italic);
  // The sans-serif match is the final fallback.
  return file.empty() ? AnyFont() : file;
}

}  // namespace velva::gfx
