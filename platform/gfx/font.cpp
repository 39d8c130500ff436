// Fonts: opened once per request, glyphs rendered once and kept; the face and
// its rasteriser come from the system's backend (font_face.h).
#include "platform/gfx/font.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>

#include "platform/gfx/font_cache.h"
#include "platform/gfx/font_face.h"

namespace velva::gfx {

class Font {
 public:
  std::unique_ptr<FontFace> face;
  std::array<std::unique_ptr<Glyph>, 256> latin;  // the frequent ones, by index
  std::unordered_map<uint32_t, std::unique_ptr<Glyph>> others;
};

namespace {

// Every font opened, by what it was asked for: the same request gives the same font.
using FontKey = std::tuple<std::string, int, int>;
std::map<FontKey, std::unique_ptr<Font>>& OpenFonts() {
  static std::map<FontKey, std::unique_ptr<Font>> fonts;
  return fonts;
}

std::array<Font*, 256>& FontTable() {
  static std::array<Font*, 256> table{};
  return table;
}

Font* NewFont(const std::string& family, int sizePoints, int flags) {
  // Points at 96 dpi: the em is points * 4 / 3 pixels high.
  const int pixels = std::max(1, int(std::lround(std::abs(sizePoints) * 96.0 / 72.0)));
  std::unique_ptr<FontFace> face =
      OpenFontFace(family, pixels, flags & FONT_BOLD, flags & FONT_ITALIC);
  if (!face) return nullptr;
  auto* font = new Font;
  font->face = std::move(face);
  return font;
}

}  // namespace

Font* OpenFont(const std::string& family, int sizePoints, int flags) {
  std::unique_ptr<Font>& slot = OpenFonts()[FontKey{family, sizePoints, flags}];
  if (!slot) slot.reset(NewFont(family, sizePoints, flags));
  return slot.get();
}

Font* LoadFont(int number, const std::string& family, int sizePoints, int flags) {
  if (number < 1 || number > 255) return nullptr;
  Font* font = OpenFont(family, sizePoints, flags);
  FontTable()[number] = font;
  return font;
}

Font* FontID(int number) {
  return number >= 1 && number <= 255 ? FontTable()[number] : nullptr;
}

const std::string& FontFile(const Font* font) {
  static const std::string none;
  return font ? font->face->file : none;
}

int FontHeight(const Font* font) { return font ? font->face->height : 0; }
int FontAscent(const Font* font) { return font ? font->face->ascent : 0; }

const Glyph* FindGlyph(Font* font, uint32_t codepoint) {
  if (!font) return nullptr;
  std::unique_ptr<Glyph>& slot =
      codepoint < 256 ? font->latin[codepoint] : font->others[codepoint];
  if (!slot) slot = font->face->Render(codepoint);
  return slot.get();
}

int FontTextWidth(const Font* font, const std::string& text) {
  if (!font) return 0;
  int width = 0;
  for (size_t i = 0; i < text.size();)
    width += FindGlyph(const_cast<Font*>(font), NextCodepoint(text, i))->advance;
  return width;
}

uint32_t NextCodepoint(const std::string& text, size_t& i) {
  auto byte = [&](size_t k) { return uint32_t(uint8_t(text[k])); };
  uint32_t b0 = byte(i);
  int extra = b0 >= 0xF0 && b0 <= 0xF4 ? 3 : b0 >= 0xE0 && b0 <= 0xEF ? 2 : b0 >= 0xC2 && b0 <= 0xDF ? 1 : 0;
  if (extra == 0 || i + extra >= text.size()) {
    ++i;
    return b0;
  }
  uint32_t cp = b0 & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    uint32_t b = byte(i + k);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return b0;  // broken sequence: the lead byte alone, as Latin-1
    }
    cp = cp << 6 | (b & 0x3F);
  }
  i += size_t(extra) + 1;
  return cp;
}

}  // namespace velva::gfx
