// Internal to platform/gfx on Windows: what the renderer reads from a font's
// own tables through DirectWrite: the family names and style the face answers
// to, and its vertical metrics and advances at a pixel size, rounded as
// FreeType rounds them, so a line is as tall and as wide as on the other systems.
#pragma once

#include "platform/gfx/win32/wide.h"

#include <dwrite.h>

#include <cstdint>
#include <string>
#include <vector>

namespace velva::gfx {

struct FaceStyle {
  std::vector<std::string> families;  // every family name in the name table (UTF-8)
  int weight = 400;                   // 100 .. 900
  bool italic = false;                // italic or oblique
};

FaceStyle ReadFaceStyle(IDWriteFontFace* face);

// Scales design units to 26.6 pixels at an em of `pixels`, as FreeType does.
class PixelScale {
 public:
  PixelScale(IDWriteFontFace* face, int pixels);
  int ascent = 0;  // whole pixels
  int height = 0;  // ascent + descent
  // A design-unit advance as whole pixels.
  int Advance(int designUnits) const;

 private:
  int64_t Scaled(int designUnits) const;
  int64_t scale_ = 0;  // 16.16
};

}  // namespace velva::gfx
