/*
 * Decodes bitmap files and the bitmap part of icon entries into Images. ReadDibInfo reads either
 * the 12-byte core header or an info header of 40 to 124 bytes into a DibInfo. It checks the size
 * limits and the supported depth and compression pairs, and fills the default masks. ReadPalette
 * then fills a 256-entry palette. DecodeBmp finds the pixel data through the file header's offset
 * and runs RleDecoder or DecodeRows. DecodeIconDib has no file header: it takes the pixels right
 * after the palette and then applies the AND mask. Failures return null and, when a string is
 * given, a reason.
 */
#include "platform/gfx/bmp_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

namespace velva::gfx {
namespace {

constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;
constexpr size_t kFileHeaderSize = 14;
constexpr size_t kCoreHeaderSize = 12;   // the oldest header: 16-bit sizes, 3-byte palette
constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kMaxHeaderSize = 124;   // BITMAPV5HEADER
constexpr Pixel kOpaqueBlack = RGBA(0, 0, 0, 255);

// Little-endian reads of two and four bytes; callers must first make sure those bytes lie inside
// the data.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) { return U16(p) | static_cast<uint32_t>(U16(p + 2)) << 16; }

// Returns false so that callers can write return Fail(...); the error string is optional.
bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

struct DibInfo {
  int width = 0;
  int height = 0;         // rows of colour pixels
  bool topDown = false;
  int bitCount = 0;
  uint32_t compression = kRgb;
  std::array<uint32_t, 4> masks{};  // red, green, blue, alpha (16 and 32 bits)
  bool alphaMask = false;           // the alpha mask comes from the file
  size_t headerSize = 0;            // info header plus the masks stored behind it
  size_t paletteEntrySize = 4;
  uint32_t paletteCount = 0;        // entries stored in the file
  uint32_t imageSize = 0;           // bytes of pixel data as the header states it, 0 = unknown
};

using Palette = std::array<Pixel, 256>;

// The core header has unsigned 16-bit sizes and no compression field, so its bitmaps are always
// bottom-up and uncompressed. For depths up to 8 bits the full palette is assumed, for example 8
// bits gives 256 entries of 3 bytes.
bool ReadCoreHeader(std::span<const uint8_t> dib, DibInfo& info, int64_t& height) {
  if (dib.size() < kCoreHeaderSize) return false;
  info.width = U16(&dib[4]);
  height = U16(&dib[6]);
  info.bitCount = U16(&dib[10]);
  info.paletteEntrySize = 3;
  info.headerSize = kCoreHeaderSize;
  info.paletteCount = info.bitCount <= 8 ? 1u << info.bitCount : 0;
  return true;
}

// BITMAPINFOHEADER and its longer forms; bit-field masks either inside the
// header (52 bytes and more) or behind a 40-byte one.
bool ReadInfoHeader(std::span<const uint8_t> dib, size_t size, DibInfo& info, int64_t& height) {
  // The read masks lie between bytes 40 and 56, inside size, and size was checked against the
  // data, so no later read here can run past the end.
  if (size < kInfoHeaderSize || size > kMaxHeaderSize || dib.size() < size) return false;
  info.width = static_cast<int32_t>(U32(&dib[4]));
  height = static_cast<int32_t>(U32(&dib[8]));
  info.bitCount = U16(&dib[14]);
  info.compression = U32(&dib[16]);
  info.imageSize = U32(&dib[20]);
  const uint32_t used = U32(&dib[32]);
  info.headerSize = size;
  // Headers of 52 bytes and more hold the red, green and blue masks at byte 40, and from 56 bytes
  // also alpha. A 40-byte header with compression 3 or 6 has the masks behind it instead.
  // headerSize then grows, for example to 52, so that the palette is looked for after them.
  size_t maskCount = size >= 56 ? 4 : size >= 52 ? 3 : 0;
  size_t masksAt = kInfoHeaderSize;
  if (size == kInfoHeaderSize && (info.compression == kBitFields || info.compression == kAlphaBitFields)) {
    maskCount = info.compression == kBitFields ? 3 : 4;
    info.headerSize += 4 * maskCount;
    if (dib.size() < info.headerSize) return false;
  }
  for (size_t i = 0; i < maskCount; ++i) info.masks[i] = U32(&dib[masksAt + 4 * i]);
  info.alphaMask = maskCount == 4 && info.masks[3] != 0;
  const uint32_t full = info.bitCount <= 8 ? 1u << info.bitCount : 0;
  // For depths up to 8 bits, a used count of 0 means the full palette, and larger counts are
  // capped, for example 300 at 4 bits gives 16. Deeper images may still store up to 256 entries,
  // and these are counted so the fallback pixel offset skips them.
  info.paletteCount = info.bitCount <= 8 ? (used == 0 ? full : std::min(used, full)) : std::min(used, 256u);
  return true;
}

bool SupportedLayout(const DibInfo& info) {
  const int bits = info.bitCount;
  switch (info.compression) {
    case kRgb: return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    // Run-length data is only accepted bottom-up; a top-down RLE bitmap is rejected.
    case kRle8: return bits == 8 && !info.topDown;
    case kRle4: return bits == 4 && !info.topDown;
    case kBitFields:
    case kAlphaBitFields: return bits == 16 || bits == 32;
    default: return false;  // embedded JPEG or PNG, unknown kinds
  }
}

// Header, size and depth checks. `icon`: the height counts colour and mask rows.
bool ReadDibInfo(std::span<const uint8_t> dib, bool icon, DibInfo& info, std::string* error) {
  if (dib.size() < 4) return Fail(error, "bitmap header cut short");
  const uint32_t size = U32(dib.data());
  int64_t height = 0;
  const bool read = size == kCoreHeaderSize ? ReadCoreHeader(dib, info, height)
                                            : ReadInfoHeader(dib, size, info, height);
  if (!read) return Fail(error, "unknown or cut-short bitmap header");
  // Height is 64-bit here, so negating the smallest 32-bit value cannot overflow.
  info.topDown = height < 0;
  height = height < 0 ? -height : height;
  // Icon headers count colour and mask rows together, so 64 becomes 32 rows. This must happen
  // before the range check.
  if (icon) height /= 2;
  if (info.width < 1 || height < 1 || info.width > kMaxPictureSide || height > kMaxPictureSide ||
      int64_t{info.width} * height > kMaxPicturePixels)
    return Fail(error, "bitmap size out of range");
  info.height = static_cast<int>(height);
  if (!SupportedLayout(info)) return Fail(error, "unsupported bit depth or compression");
  // Uncompressed 16-bit pixels use five bits per channel. For uncompressed 32-bit pixels the alpha
  // mask is set here, so icons can keep their alpha, but DecodeBmp still forces them opaque unless
  // alphaMask was read from the file.
  if (info.compression == kRgb && info.bitCount == 16) info.masks = {0x7C00, 0x03E0, 0x001F, 0};
  if (info.compression == kRgb && info.bitCount == 32) info.masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
  return true;
}

// Reads the palette entries that are present (old files may store fewer than
// the depth implies); the rest stay opaque black, so any index is safe.
void ReadPalette(std::span<const uint8_t> dib, const DibInfo& info, Palette& palette) {
  palette.fill(kOpaqueBlack);
  // After ReadDibInfo, headerSize never exceeds the data's size, so this subtraction cannot wrap.
  const size_t present = (dib.size() - info.headerSize) / info.paletteEntrySize;
  const size_t count = std::min({size_t{info.paletteCount}, present, palette.size()});
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* e = &dib[info.headerSize + i * info.paletteEntrySize];
    // Entries are stored blue, green, red; any fourth byte is ignored and alpha is set to opaque.
    palette[i] = RGBA(e[2], e[1], e[0], 255);
  }
}

// One channel through its mask, scaled to 0..255; `none` when the mask is empty.
int Channel(uint32_t value, uint32_t mask, int none) {
  // The mask's bits are scaled to 0..255 with rounding. For example, mask 0x7C00 has shift 10 and
  // max 31, so a channel value of 16 gives (16*255+15)/31 = 132 and 31 gives 255.
  if (mask == 0) return none;
  const int shift = std::countr_zero(mask);
  const uint32_t max = mask >> shift;
  return static_cast<int>((uint64_t{(value & mask) >> shift} * 255 + max / 2) / max);
}

size_t RowStride(const DibInfo& info) {
  // Rows are padded to whole 4-byte units, so a 24-bit row of width 3 needs 72 bits and takes
  // (72+31)/32*4 = 12 bytes.
  return static_cast<size_t>((int64_t{info.width} * info.bitCount + 31) / 32 * 4);
}

Pixel* DestinationRow(Image* image, const DibInfo& info, int fileRow) {
  // Bottom-up files store the image's last row first.
  const int y = info.topDown ? fileRow : info.height - 1 - fileRow;
  return ImagePixels(image) + static_cast<size_t>(y) * info.width;
}

Pixel DecodePixel(const uint8_t* row, int x, const DibInfo& info, const Palette& palette) {
  switch (info.bitCount) {
    // The leftmost pixel is in the most significant bit, and for 4 bits in the high nibble.
    case 1: return palette[(row[x >> 3] >> (7 - (x & 7))) & 1];
    case 4: return palette[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
    case 8: return palette[row[x]];
    case 24: return RGBA(row[3 * x + 2], row[3 * x + 1], row[3 * x], 255);
    default: break;
  }
  // 16- and 32-bit pixels go through the masks; with no alpha mask, alpha becomes 255.
  const uint32_t v = info.bitCount == 16 ? U16(row + 2 * x) : U32(row + 4 * x);
  const std::array<uint32_t, 4>& m = info.masks;
  return RGBA(Channel(v, m[0], 0), Channel(v, m[1], 0), Channel(v, m[2], 0), Channel(v, m[3], 255));
}

// Uncompressed rows; `pixels` must hold RowStride * height bytes.
void DecodeRows(const uint8_t* pixels, const DibInfo& info, const Palette& palette, Image* image) {
  const size_t stride = RowStride(info);
  for (int r = 0; r < info.height; ++r) {
    Pixel* out = DestinationRow(image, info, r);
    const uint8_t* row = pixels + static_cast<size_t>(r) * stride;
    for (int x = 0; x < info.width; ++x) out[x] = DecodePixel(row, x, info, palette);
  }
}

bool AnyAlpha(const Image* image) {
  const Pixel* p = ImagePixels(image);
  const size_t count = static_cast<size_t>(ImageWidth(image)) * ImageHeight(image);
  return std::any_of(p, p + count, [](Pixel px) { return Alpha(px) != 0; });
}

void MakeOpaque(Image* image) {
  Pixel* p = ImagePixels(image);
  const size_t count = static_cast<size_t>(ImageWidth(image)) * ImageHeight(image);
  for (size_t i = 0; i < count; ++i) p[i] |= RGBA(0, 0, 0, 255);
}

// Run-length encoded 4- or 8-bit pixels, bottom-up. Every opcode consumes
// input, positions are clipped, and pixels never written stay transparent.
class RleDecoder {
 public:
  RleDecoder(const DibInfo& info, const Palette& palette, Image* image)
      : info_(info), palette_(palette), image_(image) {}

  void Run(std::span<const uint8_t> data) {
    size_t pos = 0;
    // Each opcode is two bytes. A count above 0 repeats the value. A count of 0 is an escape:
    // value 0 ends the line, 1 ends the bitmap, 2 is a delta, and 3 or more starts literal
    // indices. Decoding stops when fewer than two bytes remain or the rows are used up.
    while (data.size() - pos >= 2 && y_ < info_.height) {
      const uint8_t count = data[pos], value = data[pos + 1];
      pos += 2;
      if (count > 0) {
        for (int i = 0; i < count; ++i) Put(Index(value, i));
      } else if (value == 0) {
        x_ = 0, ++y_;
      } else if (value == 1) {
        return;
      } else if (value == 2) {
        if (data.size() - pos < 2) return;
        // The delta's x is clamped to the width. A y beyond the last row simply ends the loop.
        x_ = std::min(x_ + data[pos], info_.width), y_ += data[pos + 1];
        pos += 2;
      } else if (!Absolute(data, pos, value)) {
        return;
      }
    }
  }

 private:
  int Index(uint8_t byte, int i) const {
    // 4-bit runs alternate the byte's high and low nibble, so count 5 with 0x12 gives 1,2,1,2,1.
    return info_.bitCount == 8 ? byte : (i % 2 == 0 ? byte >> 4 : byte & 15);
  }

  // `count` literal indices, padded to a 16-bit boundary.
  bool Absolute(std::span<const uint8_t> data, size_t& pos, int count) {
    // For example, five 4-bit indices take three bytes, and pos then advances by four to stay on a
    // 16-bit boundary.
    const size_t bytes = info_.bitCount == 8 ? count : (count + 1) / 2;
    if (data.size() - pos < bytes) return false;
    for (int i = 0; i < count; ++i) Put(Index(data[pos + (info_.bitCount == 8 ? i : i / 2)], i));
    pos += bytes + (bytes & 1);
    // The padding byte may be missing at the end of the data; the clamp keeps data.size() - pos
    // from wrapping.
    if (pos > data.size()) pos = data.size();
    return true;
  }

  void Put(int index) {
    // Indices past the row's end are dropped, and x stays at the width until an end-of-line or
    // delta opcode.
    if (x_ < info_.width && y_ < info_.height) DestinationRow(image_, info_, y_)[x_] = palette_[index];
    if (x_ < info_.width) ++x_;
  }

  const DibInfo& info_;
  const Palette& palette_;
  Image* image_;
  int x_ = 0;
  int y_ = 0;
};

// Pixel data of an uncompressed bitmap at `offset` in `bytes`.
bool HasRows(std::span<const uint8_t> bytes, size_t offset, const DibInfo& info) {
  // pos is only subtracted after offset is known to be within the data, so the comparison cannot
  // wrap.
  return offset <= bytes.size() && RowStride(info) * info.height <= bytes.size() - offset;
}

// The 1-bit AND mask behind the colour rows: set bits become transparent.
void ApplyAndMask(std::span<const uint8_t> dib, size_t offset, const DibInfo& info, Image* image) {
  // The mask has the colour rows' width and row order at one bit per pixel. Setting bitCount to 1
  // lets RowStride and HasRows size it.
  DibInfo mask = info;
  mask.bitCount = 1;
  if (!HasRows(dib, offset, mask)) return;  // no mask stored: keep the icon opaque
  const size_t stride = RowStride(mask);
  for (int r = 0; r < info.height; ++r) {
    Pixel* out = DestinationRow(image, info, r);
    const uint8_t* row = dib.data() + offset + static_cast<size_t>(r) * stride;
    for (int x = 0; x < info.width; ++x)
      if ((row[x >> 3] >> (7 - (x & 7))) & 1) out[x] &= 0x00FFFFFFu;
  }
}

}  // namespace

bool IsBmpFile(std::span<const uint8_t> bytes) {
  return bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
}

Image* DecodeBmp(std::span<const uint8_t> file, std::string* error) {
  if (!IsBmpFile(file) || file.size() < kFileHeaderSize) {
    Fail(error, "not a bitmap file");
    return nullptr;
  }
  const std::span<const uint8_t> dib = file.subspan(kFileHeaderSize);
  DibInfo info;
  Palette palette;
  if (!ReadDibInfo(dib, false, info, error)) return nullptr;
  ReadPalette(dib, info, palette);
  // The file header stores the pixel data's offset at byte 10.
  size_t offset = U32(&file[10]);
  const size_t afterPalette =
      kFileHeaderSize + info.headerSize + size_t{info.paletteCount} * info.paletteEntrySize;
  // An offset that points into the headers or past the file is replaced by the end of the palette.
  // For example, a 40-byte header with 256 four-byte entries gives 14+40+1024 = 1078.
  if (offset < kFileHeaderSize + info.headerSize || offset > file.size()) offset = afterPalette;
  if (offset > file.size()) {
    Fail(error, "pixel data outside the file");
    return nullptr;
  }
  const bool rle = info.compression == kRle4 || info.compression == kRle8;
  // Run-length data has no length known in advance, so the decoder stops at the data's end instead
  // of being checked here.
  if (!rle && !HasRows(file, offset, info)) {
    Fail(error, "pixel data cut short");
    return nullptr;
  }
  Image* image = CreateImage(info.width, info.height);
  if (!image) {
    Fail(error, "out of memory");
    return nullptr;
  }
  if (rle) {
    RleDecoder(info, palette, image).Run(file.subspan(offset));
  } else {
    DecodeRows(file.data() + offset, info, palette, image);
    // Alpha only where the header names an alpha mask, and not when every
    // pixel would be invisible (writers that leave the byte zero).
    if (!info.alphaMask || !AnyAlpha(image)) MakeOpaque(image);
  }
  return image;
}

// Icon bitmaps carry no file header or offset, so the pixels are taken from right behind the
// header and palette.
Image* DecodeIconDib(std::span<const uint8_t> dib, std::string* error) {
  DibInfo info;
  Palette palette;
  if (!ReadDibInfo(dib, true, info, error)) return nullptr;
  if (info.compression == kRle4 || info.compression == kRle8) {
    Fail(error, "compressed icon bitmaps are not supported");
    return nullptr;
  }
  ReadPalette(dib, info, palette);
  const size_t offset = info.headerSize + size_t{info.paletteCount} * info.paletteEntrySize;
  if (!HasRows(dib, offset, info)) {
    Fail(error, "icon pixels cut short");
    return nullptr;
  }
  Image* image = CreateImage(info.width, info.height);
  if (!image) {
    Fail(error, "out of memory");
    return nullptr;
  }
  DecodeRows(dib.data() + offset, info, palette, image);
  // A 32-bit icon with any non-zero alpha keeps its own alpha and ignores the AND mask. Every
  // other icon is made opaque first, and the mask then makes its set pixels transparent.
  if (info.bitCount == 32 && AnyAlpha(image)) return image;
  MakeOpaque(image);
  // The AND mask's rows follow directly after the colour rows.
  ApplyAndMask(dib, offset + RowStride(info) * info.height, info, image);
  return image;
}

}  // namespace velva::gfx
