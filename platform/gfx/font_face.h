// Internal to platform/gfx: one opened face of a font at one pixel size, as each
// system's rasteriser provides it (FreeType here, DirectWrite on Windows). The
// portable font code keeps the faces and their glyphs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gfx/font_cache.h"

namespace velva::gfx {

class FontFace {
 public:
  virtual ~FontFace() = default;
  // The glyph of a Unicode character; a character the face lacks gives its
  // missing-glyph box, a failure an empty glyph.
  virtual std::unique_ptr<Glyph> Render(uint32_t codepoint) = 0;

  std::string file;     // the font file behind the face
  int ascent = 0;       // whole pixels above the baseline
  int height = 0;       // ascent + descent
};

// The face that family resolves to (bold / italic as asked; the bundled-font
// table first), its em `pixels` high; nullptr when no font can be opened.
std::unique_ptr<FontFace> OpenFontFace(const std::string& family, int pixels, bool bold,
                                       bool italic);

}  // namespace velva::gfx
