// Family name -> font file. The Windows families the game uses map to fixed free
// fonts from the installed Debian packages, so every machine draws the same pixels.
#include "platform/gfx/font_resolve.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <vector>

namespace velva::gfx {
namespace {

// One fallback family to try; FirstFound ORs bold with the caller's request, so a candidate marked
// bold is always asked for at bold weight, even for a regular request.
struct Candidate {
  const char* family;
  bool bold;  // use the bold face of this family
};

// A requested family name, compared case-insensitively in ResolveFontFile, with the candidates
// tried in list order.
struct FamilyMap {
  const char* name;
  std::vector<Candidate> candidates;
};

const std::vector<FamilyMap>& KnownFamilies() {
  // Built once on the first call. Names are compared with strcasecmp, so "arial" finds the Arial
  // entry.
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

// Unknown families end here.
const std::vector<Candidate>& DefaultCandidates() {
  static const std::vector<Candidate> list = {{"DejaVu Sans", false}, {"Liberation Sans", false}};
  return list;
}

// File of family in fontconfig, "" unless the match really is that family
// (fontconfig always answers with some font).
std::string MatchExactly(const char* family, bool bold, bool italic) {
  // Weight and slant go into the pattern, but only the family name of the answer is checked below,
  // so a regular face is accepted for a bold request when that family has no bold face.
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // Config rules and default values are filled into the pattern before FcFontMatch, which needs a
  // fully substituted pattern.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  std::string file;
  FcChar8* found = nullptr;
  FcChar8* path = nullptr;
  // found and path point into match, so the path is copied into file before match is destroyed.
  // Example: asking for "Liberation Serif" where fontconfig answers "DejaVu Serif" fails the name
  // check and gives "".
  if (match && FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch &&
      strcasecmp(reinterpret_cast<const char*>(found), family) == 0 &&
      FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
    file = reinterpret_cast<const char*>(path);
  }
  if (match) FcPatternDestroy(match);
  return file;
}

std::string AnyFont() {
  // No family check here: whatever fontconfig picks for the generic sans-serif alias is taken. The
  // result is "" only when there is no match or it has no file.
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

// The first installed candidate wins. An empty list, or one with nothing installed, gives "".
std::string FirstFound(const std::vector<Candidate>& list, bool bold, bool italic) {
  for (const Candidate& c : list) {
    // Example: a regular "Arial Black" request asks for Liberation Sans at bold weight.
    std::string file = MatchExactly(c.family, bold || c.bold, italic);
    if (!file.empty()) return file;
  }
  return "";
}

}  // namespace

std::string ResolveFontFile(const std::string& family, bool bold, bool italic) {
  // Without a working fontconfig nothing is tried and "" is returned.
  if (!FcInit()) return "";
  for (const FamilyMap& known : KnownFamilies()) {
    if (strcasecmp(known.name, family.c_str()) != 0) continue;
    std::string file = FirstFound(known.candidates, bold, italic);
    if (!file.empty()) return file;
    // The entry matched but none of its candidates is installed. Leave the loop and try the name
    // itself, then the defaults; e.g. "Impact" with none of its three installed goes on to
    // MatchExactly("Impact").
    break;
  }
  // An empty family goes straight to the default candidates.
  std::string file = family.empty() ? "" : MatchExactly(family.c_str(), bold, italic);
  if (file.empty()) file = FirstFound(DefaultCandidates(), bold, italic);
  // The sans-serif match is the last resort; "" only when even that has no file.
  return file.empty() ? AnyFont() : file;
}

}  // namespace velva::gfx
