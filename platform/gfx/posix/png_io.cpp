// PNG in and out through libpng's memory/file interface.
#include <png.h>

#include <algorithm>

#include <cstring>
#include <vector>

#include "platform/gfx/image.h"
#include "platform/gfx/internal.h"

namespace velva::gfx {

// Decodes PNG bytes into a new Image that the caller frees with FreeImage. Returns nullptr on
// empty input, an unreadable header, a size ValidSize rejects, or a failed decode.
Image* DecodePng(const void* data, size_t size) {
  if (!data || size == 0) return nullptr;
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, data, size)) return nullptr;
  // Each side is capped at MAX_SIDE + 1 before the int cast, so a huge png_uint_32 cannot wrap to
  // a negative or small int.
  if (!ValidSize(int(std::min<png_uint_32>(png.width, MAX_SIDE + 1)),
                 int(std::min<png_uint_32>(png.height, MAX_SIDE + 1)))) {
    png_image_free(&png);
    return nullptr;
  }
  png.format = PNG_FORMAT_RGBA;  // bytes R, G, B, A = our Pixel on little-endian
  Image* image = CreateImage(int(png.width), int(png.height));
  // A row stride of 0 lets libpng derive the packed stride from width and format.
  if (!png_image_finish_read(&png, nullptr, image->pixels.data(), 0, nullptr)) {
    png_image_free(&png);
    FreeImage(image);
    return nullptr;
  }
  return image;
}

bool WritePng(const std::string& path, const Pixel* pixels, int width, int height, int stride,
              bool withAlpha) {
  if (!pixels || !ValidSize(width, height) || stride < width) return false;
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = png_uint_32(width);
  png.height = png_uint_32(height);
  // PNG_FORMAT_RGBA reads our Pixel layout directly; without alpha the A byte
  // is dropped by repacking to 3 bytes.
  if (withAlpha) {
    png.format = PNG_FORMAT_RGBA;
    // libpng counts the row stride in components, and a Pixel holds four of them.
    return png_image_write_to_file(&png, path.c_str(), 0, pixels, stride * 4, nullptr) != 0;
  }
  // Packed RGB with no row padding, so a row is width * 3 components.
  std::vector<uint8_t> rgb(size_t(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    const Pixel* row = pixels + size_t(y) * stride;
    uint8_t* out = rgb.data() + size_t(y) * width * 3;
    for (int x = 0; x < width; ++x) {
      // Red is the low byte of a Pixel, then green, then blue. For example, 0xFF112233 gives the
      // bytes 0x33, 0x22, 0x11.
      out[3 * x] = uint8_t(row[x]);
      out[3 * x + 1] = uint8_t(row[x] >> 8);
      out[3 * x + 2] = uint8_t(row[x] >> 16);
    }
  }
  png.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&png, path.c_str(), 0, rgb.data(), width * 3, nullptr) != 0;
}

}  // namespace velva::gfx
