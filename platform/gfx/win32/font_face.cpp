// Font faces through DirectWrite: grayscale anti-aliased glyphs, one glyph run
// per character, placed and advanced in whole pixels.
#include "platform/gfx/win32/wide.h"

#include <dwrite_2.h>

#include <vector>

#include "platform/gfx/font_face.h"
#include "platform/gfx/win32/font_lookup.h"
#include "platform/gfx/win32/font_tables.h"

namespace velva::gfx {
namespace {

class DWriteFace : public FontFace {
 public:
  // Ascent and height come from the face's tables through PixelScale, already in whole pixels.
  DWriteFace(ComPtr<IDWriteFontFace> face, int pixels)
      : face_(std::move(face)), pixels_(pixels), scale_(face_.Get(), pixels) {
    ascent = scale_.ascent;
    height = scale_.height;
  }
  std::unique_ptr<Glyph> Render(uint32_t codepoint) override;

 private:
  ComPtr<IDWriteGlyphRunAnalysis> Analyse(UINT16 index) const;

  ComPtr<IDWriteFontFace> face_;
  int pixels_;
  PixelScale scale_;
};

// The analysis of one glyph at the origin, grayscale (an 8-bit texture). The
// symmetric natural mode hints vertically only, as FreeType's default hinting
// does, so the coverage matches what the other systems draw.
ComPtr<IDWriteGlyphRunAnalysis> DWriteFace::Analyse(UINT16 index) const {
  // One glyph is placed at the origin with zero advance and zero offset. The run points at these
  // locals, so it is valid only inside this call.
  const FLOAT advance = 0;
  const DWRITE_GLYPH_OFFSET offset{};
  DWRITE_GLYPH_RUN run{};
  run.fontFace = face_.Get();
  run.fontEmSize = FLOAT(pixels_);
  run.glyphCount = 1;
  run.glyphIndices = &index;
  run.glyphAdvances = &advance;
  run.glyphOffsets = &offset;
  ComPtr<IDWriteGlyphRunAnalysis> analysis;
  ComPtr<IDWriteFactory2> factory2;
  // The grid-fit and antialias arguments exist only on IDWriteFactory2, hence the query. Any
  // failure returns null, and Render then leaves the glyph without a bitmap.
  if (FAILED(DWriteFactory()->QueryInterface(IID_PPV_ARGS(&factory2))) ||
      FAILED(factory2->CreateGlyphRunAnalysis(
          &run, nullptr, DWRITE_RENDERING_MODE_NATURAL_SYMMETRIC, DWRITE_MEASURING_MODE_NATURAL,
          DWRITE_GRID_FIT_MODE_DEFAULT, DWRITE_TEXT_ANTIALIAS_MODE_GRAYSCALE, 0, 0, &analysis)))
    return nullptr;
  return analysis;
}

std::unique_ptr<Glyph> DWriteFace::Render(uint32_t codepoint) {
  auto glyph = std::make_unique<Glyph>();
  UINT16 index = 0;
  DWRITE_GLYPH_METRICS metrics{};
  // On failure an empty glyph is returned rather than null, so callers can still draw it and
  // advance past it.
  if (FAILED(face_->GetGlyphIndices(&codepoint, 1, &index)) ||
      FAILED(face_->GetDesignGlyphMetrics(&index, 1, &metrics, FALSE)))
    return glyph;
  // The advance is the design advance scaled and rounded to whole pixels, independent of the
  // bitmap.
  glyph->advance = scale_.Advance(int(metrics.advanceWidth));
  ComPtr<IDWriteGlyphRunAnalysis> analysis = Analyse(index);
  RECT bounds{};
  // Empty bounds, as for a space, keep the glyph with its advance but without coverage.
  if (!analysis || FAILED(analysis->GetAlphaTextureBounds(DWRITE_TEXTURE_ALIASED_1x1, &bounds)) ||
      bounds.right <= bounds.left || bounds.bottom <= bounds.top)
    return glyph;
  const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
  // One byte per pixel, since the 1x1 aliased texture holds a single coverage value for each
  // pixel.
  std::vector<BYTE> alpha(size_t(width) * height);
  if (FAILED(analysis->CreateAlphaTexture(DWRITE_TEXTURE_ALIASED_1x1, &bounds, alpha.data(),
                                          UINT32(alpha.size()))))
    return glyph;
  glyph->left = bounds.left;
  // DirectWrite's y runs downwards from the baseline, so bounds.top is negative above it. Negating
  // it gives the height above the baseline that DrawGlyph subtracts: bounds.top = -12 puts the
  // bitmap's first row 12 pixels above the baseline.
  glyph->top = -bounds.top;
  glyph->width = width;
  glyph->height = height;
  glyph->coverage.assign(alpha.begin(), alpha.end());
  return glyph;
}

}  // namespace

std::unique_ptr<FontFace> OpenFontFace(const std::string& family, int pixels, bool bold,
                                       bool italic) {
  FoundFace found = FindFontFace(family, bold, italic);
  // Returns nullptr only when FindFontFace found no face at all, after every one of its fallbacks.
  if (!found.face) return nullptr;
  auto result = std::make_unique<DWriteFace>(found.face, pixels);
  result->file = found.file;
  return result;
}

}  // namespace velva::gfx
