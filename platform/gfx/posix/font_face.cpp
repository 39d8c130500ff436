// Font faces through FreeType: the file from fontconfig, glyphs anti-aliased
// with the font's own hinting.
#include "platform/gfx/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/gfx/posix/font_resolve.h"

namespace velva::gfx {
namespace {

FT_Library Library() {
  // Initialised once on the first call and never released. A failed init stays null, and then
  // every OpenFontFace returns nullptr.
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    return FT_Init_FreeType(&lib) == 0 ? lib : nullptr;
  }();
  return library;
}

// Owns its FT_Face and releases it in the destructor.
class FreeTypeFace : public FontFace {
 public:
  explicit FreeTypeFace(FT_Face face) : face_(face) {}
  ~FreeTypeFace() override { FT_Done_Face(face_); }
  std::unique_ptr<Glyph> Render(uint32_t codepoint) override;

 private:
  FT_Face face_;
};

std::unique_ptr<Glyph> FreeTypeFace::Render(uint32_t codepoint) {
  auto glyph = std::make_unique<Glyph>();
  // A codepoint missing from the font gets glyph index 0, the font's missing-glyph shape.
  FT_UInt index = FT_Get_Char_Index(face_, codepoint);
  // A failed load gives an empty glyph, never null.
  if (FT_Load_Glyph(face_, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) return glyph;
  FT_GlyphSlot slot = face_->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  glyph->left = slot->bitmap_left;
  glyph->top = slot->bitmap_top;
  // The advance is 26.6 fixed point; adding 32 before the shift rounds, e.g. 600 (9.375 px)
  // becomes 9.
  glyph->advance = int((slot->advance.x + 32) >> 6);
  // Only 8-bit grey bitmaps are copied; other modes keep the metrics with zero size.
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) return glyph;
  glyph->width = int(bm.width);
  glyph->height = int(bm.rows);
  glyph->coverage.resize(size_t(glyph->width) * glyph->height);
  // Copied per pixel because the bitmap's pitch can differ from its width.
  for (int y = 0; y < glyph->height; ++y)
    for (int x = 0; x < glyph->width; ++x)
      glyph->coverage[size_t(y) * glyph->width + x] = bm.buffer[y * bm.pitch + x];
  return glyph;
}

}  // namespace

std::unique_ptr<FontFace> OpenFontFace(const std::string& family, int pixels, bool bold,
                                       bool italic) {
  FT_Library lib = Library();
  if (!lib) return nullptr;
  std::string file = ResolveFontFile(family, bold, italic);
  FT_Face face = nullptr;
  if (file.empty() || FT_New_Face(lib, file.c_str(), 0, &face) != 0) return nullptr;
  // A width of 0 means the same as the height in pixels.
  if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels)) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  auto result = std::make_unique<FreeTypeFace>(face);
  result->file = file;
  // Ascender and negated descender are each rounded up from 26.6, e.g. 700 becomes (700 + 63) >> 6
  // = 11.
  result->ascent = int((face->size->metrics.ascender + 63) >> 6);
  result->height = result->ascent + int((-face->size->metrics.descender + 63) >> 6);
  return result;
}

}  // namespace velva::gfx
