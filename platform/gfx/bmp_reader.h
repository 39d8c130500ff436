// Windows bitmaps (BMP files and the DIBs inside icons) decoded into RGBA
// images: 1, 4 and 8 bits with a palette (also RLE4/RLE8), 16 bits 555/565
// and bit fields, 24 and 32 bits; bottom-up and top-down.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/gfx/image.h"

namespace velva::gfx {

// Limits of every picture decoder here (the same as CreateImage's).
inline constexpr int kMaxPictureSide = 16384;                   // pixels
inline constexpr int64_t kMaxPicturePixels = int64_t{1} << 25;  // width * height

// True when the bytes start with the bitmap file magic "BM".
bool IsBmpFile(std::span<const uint8_t> bytes);

// Decodes a BMP file (file header, info header, palette, pixels). Returns a
// new image the caller owns (FreeImage), or nullptr for a damaged, truncated,
// unsupported (embedded JPEG/PNG, unknown depth) or oversized bitmap; `error`
// (optional) then says why. Palette indices beyond the palette read as opaque
// black; pixels an RLE bitmap leaves out stay transparent. 32-bit pixels
// without an alpha mask are opaque.
Image* DecodeBmp(std::span<const uint8_t> file, std::string* error = nullptr);

// Decodes an icon's DIB: info header with the height of the colour and mask
// rows together, palette, colour pixels, then the 1-bit AND mask (set bits
// are transparent). 32-bit entries with any alpha use their alpha instead of
// the mask. Ownership and failure as DecodeBmp.
Image* DecodeIconDib(std::span<const uint8_t> dib, std::string* error = nullptr);

}  // namespace velva::gfx
