// Builds small Windows bitmaps and icons from a pixel grid for the picture
// decoder tests: each depth and orientation, with the header fields exposed
// so a test can damage them.
#pragma once

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/gfx/bmp_reader.h"

namespace velva::gfx::testing {

using Bytes = std::vector<uint8_t>;
using Grid = std::vector<std::vector<Pixel>>;  // rows, top first

inline void Le16(Bytes& b, size_t at, uint32_t v) {
  if (b.size() < at + 2) b.resize(at + 2);
  b[at] = uint8_t(v), b[at + 1] = uint8_t(v >> 8);
}
inline void Le32(Bytes& b, size_t at, uint32_t v) {
  Le16(b, at, v & 0xFFFF);
  Le16(b, at + 2, v >> 16);
}

struct DibSpec {
  DibSpec(int bits = 24, uint32_t compressionKind = 0, bool topDownRows = false,
          uint32_t header = 40, std::vector<Pixel> colours = {}, std::vector<uint32_t> fieldMasks = {})
      : bitCount(bits), compression(compressionKind), topDown(topDownRows), headerSize(header),
        palette(std::move(colours)), masks(std::move(fieldMasks)) {}

  int bitCount = 24;
  uint32_t compression = 0;        // 0 RGB, 3 bit fields, 6 bit fields with alpha
  bool topDown = false;
  uint32_t headerSize = 40;        // 12, 40, 56, 108, 124
  std::vector<Pixel> palette;  // for 1, 4, 8 bits
  std::vector<uint32_t> masks;     // red, green, blue[, alpha] for bit fields
  int heightFactor = 1;            // 2 for icon entries (colour and mask rows)
};

inline uint32_t PackMasked(Pixel p, const std::vector<uint32_t>& masks) {
  const int channels[4] = {Red(p), Green(p), Blue(p), Alpha(p)};
  uint32_t v = 0;
  for (size_t i = 0; i < masks.size(); ++i) {
    if (!masks[i]) continue;
    const int shift = __builtin_ctz(masks[i]);
    const uint32_t max = masks[i] >> shift;
    v |= (uint32_t(channels[i]) * max / 255) << shift;
  }
  return v;
}

inline size_t PaletteIndex(const DibSpec& s, Pixel p) {
  for (size_t i = 0; i < s.palette.size(); ++i)
    if (s.palette[i] == p) return i;
  return 0;
}

// One stored row (padded to 4 bytes) of the grid row `row`.
inline Bytes PackRow(const std::vector<Pixel>& row, const DibSpec& s) {
  const size_t stride = (row.size() * s.bitCount + 31) / 32 * 4;
  Bytes b(stride, 0);
  for (size_t x = 0; x < row.size(); ++x) {
    const Pixel p = row[x];
    switch (s.bitCount) {
      case 1: b[x / 8] |= uint8_t(PaletteIndex(s, p) << (7 - x % 8)); break;
      case 4: b[x / 2] |= uint8_t(PaletteIndex(s, p) << (x % 2 ? 0 : 4)); break;
      case 8: b[x] = uint8_t(PaletteIndex(s, p)); break;
      case 16: {
        const std::vector<uint32_t> m = s.masks.empty() ? std::vector<uint32_t>{0x7C00, 0x3E0, 0x1F} : s.masks;
        Le16(b, 2 * x, PackMasked(p, m));
        break;
      }
      case 24:
        b[3 * x] = uint8_t(Blue(p)), b[3 * x + 1] = uint8_t(Green(p)),
        b[3 * x + 2] = uint8_t(Red(p));
        break;
      default: {
        const std::vector<uint32_t> m =
            s.masks.empty() ? std::vector<uint32_t>{0xFF0000, 0xFF00, 0xFF, 0xFF000000} : s.masks;
        Le32(b, 4 * x, PackMasked(p, m));
      }
    }
  }
  return b;
}

// Info header (or the 12-byte core header), masks, palette and pixel rows.
inline Bytes EncodeDib(const Grid& grid, const DibSpec& s) {
  const int w = int(grid[0].size()), h = int(grid.size());
  Bytes b;
  if (s.headerSize == 12) {
    Le32(b, 0, 12), Le16(b, 4, w), Le16(b, 6, h * s.heightFactor), Le16(b, 8, 1), Le16(b, 10, s.bitCount);
  } else {
    b.resize(s.headerSize, 0);
    Le32(b, 0, s.headerSize), Le32(b, 4, w);
    Le32(b, 8, uint32_t((s.topDown ? -h : h) * s.heightFactor));
    Le16(b, 12, 1), Le16(b, 14, s.bitCount), Le32(b, 16, s.compression);
    Le32(b, 32, uint32_t(s.palette.size()));
    const size_t masksAt = s.headerSize == 40 ? b.size() : 40;
    for (size_t i = 0; i < s.masks.size(); ++i) Le32(b, masksAt + 4 * i, s.masks[i]);
  }
  for (Pixel p : s.palette) {
    b.push_back(uint8_t(Blue(p))), b.push_back(uint8_t(Green(p))),
        b.push_back(uint8_t(Red(p)));
    if (s.headerSize != 12) b.push_back(0);
  }
  for (int r = 0; r < h; ++r) {
    const Bytes row = PackRow(grid[s.topDown ? r : h - 1 - r], s);
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}

// A BMP file: the 14-byte file header in front of a DIB.
inline Bytes BmpFile(const Bytes& dib, uint32_t pixelOffset) {
  Bytes b = {'B', 'M'};
  Le32(b, 2, uint32_t(14 + dib.size()));
  Le32(b, 10, pixelOffset);
  b.insert(b.end(), dib.begin(), dib.end());
  return b;
}

inline Bytes EncodeBmp(const Grid& grid, const DibSpec& s) {
  const size_t rows = size_t((grid[0].size() * s.bitCount + 31) / 32 * 4) * grid.size();
  const Bytes dib = EncodeDib(grid, s);
  return BmpFile(dib, uint32_t(14 + dib.size() - rows));
}

// An icon entry's DIB: the colour rows, then the AND mask (`transparent` set bits).
inline Bytes IconDib(const Grid& grid, DibSpec s, const std::vector<std::vector<bool>>& transparent) {
  s.heightFactor = 2;
  Bytes b = EncodeDib(grid, s);
  const size_t w = grid[0].size(), h = grid.size(), stride = (w + 31) / 32 * 4;
  for (size_t r = 0; r < h; ++r) {
    Bytes row(stride, 0);
    for (size_t x = 0; x < w; ++x)
      if (!transparent.empty() && transparent[h - 1 - r][x]) row[x / 8] |= uint8_t(0x80 >> (x % 8));
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}

struct IconImage {
  int width, height, bitCount;
  Bytes data;  // DIB or PNG
};

// An ICO file with the entries in the given order.
inline Bytes IcoFile(const std::vector<IconImage>& images) {
  Bytes b;
  Le16(b, 0, 0), Le16(b, 2, 1), Le16(b, 4, uint32_t(images.size()));
  size_t offset = 6 + 16 * images.size();
  for (size_t i = 0; i < images.size(); ++i) {
    const size_t e = 6 + 16 * i;
    b.resize(e + 16, 0);
    b[e] = uint8_t(images[i].width), b[e + 1] = uint8_t(images[i].height);
    Le16(b, e + 4, 1), Le16(b, e + 6, images[i].bitCount);
    Le32(b, e + 8, uint32_t(images[i].data.size())), Le32(b, e + 12, uint32_t(offset));
    offset += images[i].data.size();
  }
  for (const IconImage& image : images) b.insert(b.end(), image.data.begin(), image.data.end());
  return b;
}

inline Grid Filled(int w, int h, Pixel p) {
  return Grid(size_t(h), std::vector<Pixel>(size_t(w), p));
}

}  // namespace velva::gfx::testing
