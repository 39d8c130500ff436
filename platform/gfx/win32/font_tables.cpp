// Font tables read through DirectWrite: 'name' and 'OS/2' for matching,
// 'head' and 'hhea' for the line metrics.
#include "platform/gfx/win32/font_tables.h"

#include <algorithm>

namespace velva::gfx {
namespace {

// One table of a face, read-only, in big-endian fields.
class Table {
 public:
  Table(IDWriteFontFace* face, char a, char b, char c, char d) : face_(face) {
    BOOL exists = FALSE;
    const void* data = nullptr;
    if (FAILED(face->TryGetFontTable(DWRITE_MAKE_OPENTYPE_TAG(a, b, c, d), &data, &size_,
                                     &context_, &exists)) ||
        !exists) {
      size_ = 0;
      context_ = nullptr;
      data = nullptr;
    }
    data_ = static_cast<const uint8_t*>(data);
  }
  ~Table() {
    if (context_) face_->ReleaseFontTable(context_);
  }
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  bool Has(uint32_t offset, uint32_t length) const {
    return data_ && offset <= size_ && length <= size_ - offset;
  }
  uint16_t U16(uint32_t offset) const {
    return Has(offset, 2) ? uint16_t(data_[offset] << 8 | data_[offset + 1]) : 0;
  }
  int16_t S16(uint32_t offset) const { return int16_t(U16(offset)); }

 private:
  IDWriteFontFace* face_;
  const uint8_t* data_ = nullptr;
  UINT32 size_ = 0;
  void* context_ = nullptr;
};

// A name record's text: UTF-16BE on the Unicode and Windows platforms,
// single bytes (taken as Latin-1) on the Macintosh one.
std::string NameText(const Table& name, uint32_t offset, uint32_t length, uint16_t platform) {
  if (platform == 1) {
    std::wstring text;
    for (uint32_t i = 0; i < length; ++i) text += wchar_t(name.U16(offset + i) >> 8);
    return os::Utf8(text);
  }
  std::wstring text;
  for (uint32_t i = 0; i + 1 < length; i += 2) text += wchar_t(name.U16(offset + i));
  return os::Utf8(text);
}

std::vector<std::string> FamilyNames(IDWriteFontFace* face) {
  Table name(face, 'n', 'a', 'm', 'e');
  std::vector<std::string> names;
  const uint32_t count = name.U16(2), strings = name.U16(4);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t record = 6 + 12 * i;
    const uint16_t platform = name.U16(record), id = name.U16(record + 6);
    const uint32_t length = name.U16(record + 8), offset = strings + name.U16(record + 10);
    if ((id != 1 && id != 16) || platform > 3 || !name.Has(offset, length)) continue;
    std::string text = NameText(name, offset, length, platform);
    if (!text.empty() && std::find(names.begin(), names.end(), text) == names.end())
      names.push_back(std::move(text));
  }
  return names;
}

int64_t MulFix(int64_t a, int64_t b) {  // FreeType's 16.16 product, rounded
  const int64_t p = a * b;
  return p >= 0 ? (p + 0x8000) >> 16 : -((-p + 0x8000) >> 16);
}

int64_t PixRound(int64_t v) { return (v + 32) & ~int64_t(63); }
int64_t PixCeil(int64_t v) { return (v + 63) & ~int64_t(63); }
int64_t PixFloor(int64_t v) { return v & ~int64_t(63); }

}  // namespace

FaceStyle ReadFaceStyle(IDWriteFontFace* face) {
  FaceStyle style;
  style.families = FamilyNames(face);
  Table os2(face, 'O', 'S', '/', '2');
  if (os2.Has(4, 2)) style.weight = std::clamp<int>(os2.U16(4), 1, 1000);
  if (os2.Has(62, 2)) style.italic = (os2.U16(62) & 0x201) != 0;  // italic or oblique
  return style;
}

PixelScale::PixelScale(IDWriteFontFace* face, int pixels) {
  Table head(face, 'h', 'e', 'a', 'd'), hhea(face, 'h', 'h', 'e', 'a');
  Table os2(face, 'O', 'S', '/', '2');
  const int64_t unitsPerEm = std::max<int64_t>(16, head.U16(18));
  scale_ = ((int64_t(pixels) << 22) + unitsPerEm / 2) / unitsPerEm;  // (pixels * 64) / em, 16.16
  // The line comes from 'hhea', else the typographic, else the Windows values.
  int ascender = hhea.S16(4), descender = hhea.S16(6);
  if (ascender == 0 && descender == 0) ascender = os2.S16(68), descender = os2.S16(70);
  if (ascender == 0 && descender == 0) ascender = os2.U16(74), descender = -os2.U16(76);
  // Rounded outwards to whole pixels, as FreeType sizes a scalable face.
  const int64_t up = PixCeil(Scaled(ascender));
  const int64_t down = PixFloor(Scaled(descender));
  ascent = int((up + 63) >> 6);
  height = ascent + int((-down + 63) >> 6);
}

int64_t PixelScale::Scaled(int designUnits) const { return MulFix(designUnits, scale_); }

int PixelScale::Advance(int designUnits) const { return int(PixRound(Scaled(designUnits)) >> 6); }

}  // namespace velva::gfx
