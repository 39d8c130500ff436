// Fonts: loaded by family name and size through the system's font lookup and
// rasteriser (fontconfig and FreeType; DirectWrite on Windows), anti-aliased,
// with glyph caches. Sizes are points at 96 dpi (pixels = points * 4 / 3),
// as the Windows font loader counts them. Known Windows family names resolve through
// a fixed list of installed free fonts so every machine draws the same pixels.
#pragma once

#include <string>

namespace velva::gfx {

class Font;

enum FontFlags : int {
  FONT_NORMAL = 0,
  FONT_BOLD = 1,
  FONT_ITALIC = 2,
};

// Opens family at sizePoints (points at 96 dpi). "Times New Roman", "Arial",
// "Arial Black", "Impact", "MS Sans Serif" and "System" map to fixed free fonts;
// any other family is asked from the system and, when it is not installed, falls back
// to the fixed sans-serif font. Fonts live until the program ends (no free); asking
// again with the same family, size and flags gives the same font.
// Returns nullptr only when no font file at all can be opened.
Font* OpenFont(const std::string& family, int sizePoints, int flags = FONT_NORMAL);

// The numbered font table: LoadFont stores OpenFont's result under number
// (1..255, replacing an earlier one) and returns it; FontID gives it back,
// nullptr for a number never loaded or out of range.
Font* LoadFont(int number, const std::string& family, int sizePoints, int flags = FONT_NORMAL);
Font* FontID(int number);

// Path of the font file that family resolved to ("" for null): for diagnostics and tests.
const std::string& FontFile(const Font* font);
// Line height in pixels (ascent + descent), 0 for null.
int FontHeight(const Font* font);
// Advance width of text in pixels. Text is UTF-8; bytes that are not valid UTF-8
// count as Latin-1 characters. 0 for null or empty text.
int FontTextWidth(const Font* font, const std::string& text);

}  // namespace velva::gfx
