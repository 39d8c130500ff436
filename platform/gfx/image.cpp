// Images: creation, copies and rectangles cut from them.
#include <algorithm>
#include <cstring>

#include "platform/gfx/image.h"
#include "platform/gfx/internal.h"

namespace velva::gfx {

Image* CreateImage(int width, int height) {
  // A bad size gives nullptr before anything is allocated.
  if (!ValidSize(width, height)) return nullptr;
  auto* image = new Image;
  image->width = width;
  image->height = height;
  // Computed in size_t so the pixel count is not formed in int; zero is transparent black.
  image->pixels.assign(size_t(width) * height, 0);
  return image;
}

Image* GrabImage(const Image* src, int x, int y, int width, int height) {
  if (!src) return nullptr;
  Image* out = CreateImage(width, height);
  if (!out) return nullptr;
  int dx = 0, dy = 0;
  // Clip the source rectangle; dx, dy follow into the new image.
  if (!ClipBlit(x, y, width, height, dx, dy, src->width, src->height)) return out;
  for (int row = 0; row < height; ++row) {
    // Both buffers have stride equal to width, so each clipped row is one memcpy.
    const Pixel* from = src->pixels.data() + size_t(y + row) * src->width + x;
    std::memcpy(out->pixels.data() + size_t(dy + row) * out->width + dx, from,
                size_t(width) * sizeof(Pixel));
  }
  return out;
}

Image* CopyImage(const Image* src) {
  // Copy-constructs the whole object, pixel vector included.
  return src ? new Image(*src) : nullptr;
}

void FreeImage(Image* image) { delete image; }

int ImageWidth(const Image* image) { return image ? image->width : 0; }
int ImageHeight(const Image* image) { return image ? image->height : 0; }
Pixel* ImagePixels(Image* image) { return image ? image->pixels.data() : nullptr; }
const Pixel* ImagePixels(const Image* image) { return image ? image->pixels.data() : nullptr; }

bool SaveImagePng(const Image* image, const std::string& path) {
  if (!image) return false;
  // Stride is the image width; alpha is written.
  return WritePng(path, image->pixels.data(), image->width, image->height, image->width, true);
}

}  // namespace velva::gfx
