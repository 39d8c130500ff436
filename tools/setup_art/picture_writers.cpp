// Little-endian BMP and ICO files from RGBA images.
#include "tools/setup_art/picture_writers.h"

#include <cstdint>
#include <fstream>

#include "platform/gfx/image.h"

namespace velva::tools {
namespace {

// Byte sizes of BITMAPINFOHEADER and BITMAPFILEHEADER; a BMP's pixels start at their sum, 54.
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kFileHeaderSize = 14;
constexpr int32_t kPixelsPerMetre = 3780;  // 96 dots per inch

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// Little-endian, low half first: 0x12345678 becomes the bytes 78 56 34 12; Put16 drops any bits
// above 16.
void Put32(Bytes& out, uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

// BITMAPINFOHEADER; `rows` is the height field (twice the height in icons).
void PutInfoHeader(Bytes& out, int width, int rows, int bits, uint32_t imageSize) {
  Put32(out, kInfoHeaderSize);
  Put32(out, static_cast<uint32_t>(width));
  Put32(out, static_cast<uint32_t>(rows));
  Put16(out, 1);  // planes
  Put16(out, static_cast<uint32_t>(bits));
  Put32(out, 0);  // uncompressed
  Put32(out, imageSize);
  Put32(out, kPixelsPerMetre);
  Put32(out, kPixelsPerMetre);
  Put32(out, 0);  // no palette
  Put32(out, 0);
}

// Pixels lie row by row from the top, so (x, y) is at index y * width + x.
gfx::Pixel PixelAt(const gfx::Image* image, int x, int y) {
  return gfx::ImagePixels(image)[static_cast<size_t>(y) * gfx::ImageWidth(image) + x];
}

// Bits rounded up to a multiple of 32, in bytes: width 130 at 24 bits gives 3151 / 32 = 98 words,
// 392 bytes (390 of pixels, 2 of padding).
uint32_t RowBytes(int width, int bits) { return (static_cast<uint32_t>(width) * bits + 31) / 32 * 4; }

// Colour rows bottom-up, BGR or BGRA, each padded to four bytes.
void PutPixels(Bytes& out, const gfx::Image* image, bool alpha) {
  const int w = gfx::ImageWidth(image), h = gfx::ImageHeight(image);
  const uint32_t padded = RowBytes(w, alpha ? 32 : 24);
  for (int y = h - 1; y >= 0; --y) {
    const size_t start = out.size();
    for (int x = 0; x < w; ++x) {
      const gfx::Pixel p = PixelAt(image, x, y);
      out.insert(out.end(), {static_cast<uint8_t>(gfx::Blue(p)), static_cast<uint8_t>(gfx::Green(p)),
                             static_cast<uint8_t>(gfx::Red(p))});
      if (alpha) out.push_back(static_cast<uint8_t>(gfx::Alpha(p)));
    }
    // Zero-fills the row to its padded length; at 32 bits every row is already a multiple of four
    // and nothing is added.
    out.resize(start + padded, 0);
  }
}

// The icon's AND mask: one bit per pixel, set for fully transparent pixels.
void PutMask(Bytes& out, const gfx::Image* image) {
  const int w = gfx::ImageWidth(image), h = gfx::ImageHeight(image);
  for (int y = h - 1; y >= 0; --y) {
    Bytes row(RowBytes(w, 1), 0);
    // Most significant bit first: x = 0 sets 0x80 of byte 0, x = 9 sets 0x40 of byte 1.
    for (int x = 0; x < w; ++x)
      if (gfx::Alpha(PixelAt(image, x, y)) == 0) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    out.insert(out.end(), row.begin(), row.end());
  }
}

Bytes IconEntryData(const gfx::Image* image) {
  const int w = gfx::ImageWidth(image), h = gfx::ImageHeight(image);
  Bytes out;
  // An icon entry's height field counts the colour rows and the mask rows, hence 2 * h; for 32 x
  // 32 the size is (128 + 4) * 32 = 4224 bytes.
  PutInfoHeader(out, w, 2 * h, 32, (RowBytes(w, 32) + RowBytes(w, 1)) * h);
  PutPixels(out, image, true);
  PutMask(out, image);
  return out;
}

bool WriteFile(const std::string& path, const Bytes& bytes) {
  // Truncates an existing file; if it cannot be opened the stream is failed, the write does
  // nothing and flush yields false.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file.flush());
}

bool IconSized(const gfx::Image* image) {
  const int w = gfx::ImageWidth(image), h = gfx::ImageHeight(image);
  // An icon directory stores each side in one byte, 256 as 0, so larger pictures cannot be
  // described.
  return w >= 1 && h >= 1 && w <= 256 && h <= 256;
}

}  // namespace

bool WriteBmp24(const std::string& path, const gfx::Image* image) {
  if (!image) return false;
  const int w = gfx::ImageWidth(image), h = gfx::ImageHeight(image);
  const uint32_t imageSize = RowBytes(w, 24) * static_cast<uint32_t>(h);
  Bytes out;
  out.push_back('B');
  out.push_back('M');
  // Total file size: for 130 x 300, 392 * 300 + 54 = 117654 bytes.
  Put32(out, kFileHeaderSize + kInfoHeaderSize + imageSize);
  Put32(out, 0);
  Put32(out, kFileHeaderSize + kInfoHeaderSize);
  PutInfoHeader(out, w, h, 24, imageSize);
  PutPixels(out, image, false);
  return WriteFile(path, out);
}

bool WriteIcon(const std::string& path, const std::vector<const gfx::Image*>& images) {
  // The directory grows in head and the entries' data in data; they are joined only after every
  // image has passed, so a bad image leaves no file written.
  Bytes head, data;
  Put16(head, 0);
  Put16(head, 1);  // icon
  Put16(head, static_cast<uint32_t>(images.size()));
  // First data offset: the 6-byte header plus 16 bytes per directory entry, so 38 for two images.
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
  for (const gfx::Image* image : images) {
    if (!IconSized(image)) return false;
    const Bytes entry = IconEntryData(image);
    head.push_back(static_cast<uint8_t>(gfx::ImageWidth(image) % 256));  // 256 is written as 0
    head.push_back(static_cast<uint8_t>(gfx::ImageHeight(image) % 256));
    head.push_back(0);  // no palette
    head.push_back(0);
    Put16(head, 1);   // planes
    Put16(head, 32);  // bits per pixel
    Put32(head, static_cast<uint32_t>(entry.size()));
    Put32(head, offset);
    offset += static_cast<uint32_t>(entry.size());
    data.insert(data.end(), entry.begin(), entry.end());
  }
  head.insert(head.end(), data.begin(), data.end());
  return WriteFile(path, head);
}

}  // namespace velva::tools
