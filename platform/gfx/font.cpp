// Fonts through FreeType: open, size, render glyphs once and keep them.
#include "platform/gfx/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <map>
#include <tuple>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "platform/gfx/font_cache.h"
#include "platform/gfx/font_resolve.h"

namespace velva::gfx {

class Font {
 public:
  ~Font() { FT_Done_Face(face); }
  FT_Face face = nullptr;
  std::string file;
  int ascent = 0, height = 0;
  std::array<std::unique_ptr<Glyph>, 256> latin;  // the frequent ones, by index
  std::unordered_map<uint32_t, std::unique_ptr<Glyph>> others;
};

namespace {

FT_Library Library() {
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    return FT_Init_FreeType(&lib) == 0 ? lib : nullptr;
  }();
  return library;
}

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

std::unique_ptr<Glyph> Render(FT_Face face, uint32_t codepoint) {
  auto glyph = std::make_unique<Glyph>();
  FT_UInt index = FT_Get_Char_Index(face, codepoint);
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) return glyph;
  FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  glyph->left = slot->bitmap_left;
  glyph->top = slot->bitmap_top;
  glyph->advance = int((slot->advance.x + 32) >> 6);
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) return glyph;
  glyph->width = int(bm.width);
  glyph->height = int(bm.rows);
  glyph->coverage.resize(size_t(glyph->width) * glyph->height);
  for (int y = 0; y < glyph->height; ++y)
    for (int x = 0; x < glyph->width; ++x)
      glyph->coverage[size_t(y) * glyph->width + x] = bm.buffer[y * bm.pitch + x];
  return glyph;
}

Font* NewFont(const std::string& family, int sizePoints, int flags) {
  FT_Library lib = Library();
  if (!lib) return nullptr;
  std::string file = ResolveFontFile(family, flags & FONT_BOLD, flags & FONT_ITALIC);
  FT_Face face = nullptr;
  if (file.empty() || FT_New_Face(lib, file.c_str(), 0, &face) != 0) return nullptr;
  // Points at 96 dpi: the em is points * 4 / 3 pixels high.
  int pixels = std::max(1, int(std::lround(std::abs(sizePoints) * 96.0 / 72.0)));
  if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels)) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  auto* font = new Font;
  font->face = face;
  font->file = file;
  font->ascent = int((face->size->metrics.ascender + 63) >> 6);
  font->height = font->ascent + int((-face->size->metrics.descender + 63) >> 6);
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
  return font ? font->file : none;
}

int FontHeight(const Font* font) { return font ? font->height : 0; }
int FontAscent(const Font* font) { return font ? font->ascent : 0; }

const Glyph* FindGlyph(Font* font, uint32_t codepoint) {
  if (!font) return nullptr;
  std::unique_ptr<Glyph>& slot =
      codepoint < 256 ? font->latin[codepoint] : font->others[codepoint];
  if (!slot) slot = Render(font->face, codepoint);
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
