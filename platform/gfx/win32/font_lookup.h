// Internal to platform/gfx on Windows: from a family name to a DirectWrite face.
// The fonts the program brings (registered from its folder) come first, then the
// system's; the bundled-font table (font_families.h) decides which family stands
// in for a Windows family, so every machine draws with the same font.
#pragma once

#include "platform/gfx/win32/wide.h"

#include <dwrite.h>

#include <string>

namespace velva::gfx {

IDWriteFactory* DWriteFactory();  // shared; nullptr when DirectWrite cannot start

struct FoundFace {
  ComPtr<IDWriteFontFace> face;
  std::string file;  // its file (UTF-8), for diagnostics
};

// The face to draw family with (bold / italic as asked); no face only when the
// system has no font at all.
FoundFace FindFontFace(const std::string& family, bool bold, bool italic);

// Makes the faces of a font file known to FindFontFace; returns their number
// (0 for a file that holds no font DirectWrite reads).
int AddApplicationFontFile(const std::wstring& path);
// Forgets every file added; faces already opened stay usable.
void ClearApplicationFontFiles();

}  // namespace velva::gfx
