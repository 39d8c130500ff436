// Internal to platform/gfx: rendered glyphs of a font, made once per character.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velva::gfx {

class Font;

struct Glyph {
  int left = 0, top = 0;  // bitmap offset from the pen position on the baseline (top is up)
  int width = 0, height = 0;
  int advance = 0;        // whole pixels
  std::vector<uint8_t> coverage;  // width * height, 0..255
};

// The glyph of a Unicode character (rendered and kept on first use); a character
// the font lacks gives its missing-glyph box. nullptr only for a null font.
const Glyph* FindGlyph(Font* font, uint32_t codepoint);
int FontAscent(const Font* font);

// Next character of UTF-8 text at i (advanced past it); a byte that starts no
// valid sequence is taken as a Latin-1 character.
uint32_t NextCodepoint(const std::string& text, size_t& i);

}  // namespace velva::gfx
