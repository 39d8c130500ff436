// Internal to platform/gfx on POSIX systems: from a family name to a font file,
// through the bundled-font table (font_families.h) and fontconfig.
#pragma once

#include <string>

namespace velva::gfx {

// Path of the file to open for family (bold / italic as asked); "" when fontconfig
// finds no font at all.
std::string ResolveFontFile(const std::string& family, bool bold, bool italic);

}  // namespace velva::gfx
