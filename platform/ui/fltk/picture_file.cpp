/*
 * Turns pictures into FLTK RGB images. The gfx readers decode Windows bitmaps, icons and PNG into
 * a gfx::Image, which ToFltkImage copies into a buffer the new FLTK image owns. Only when they
 * refuse the file does LoadPictureFile read its raw bytes and probe the format; JPEG and GIF then
 * go by path to FLTK's own readers. Each route returns a new image or nullptr, and each decoded
 * gfx::Image is freed right after it is copied.
 */
#include "platform/ui/fltk/picture_file.h"

#include <FL/Fl_GIF_Image.H>
#include <FL/Fl_JPEG_Image.H>
#include <FL/Fl_RGB_Image.H>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/gfx/picture_file.h"
#include "platform/gfx/picture_probe.h"

namespace velva::ui {
namespace {

// Passed to the decoders as the size wanted, so an icon file yields its entry best for 32 × 32.
constexpr int kIconSize = 32;  // the wizard's header picture

// FLTK's own readers, given only complete files whose header promises a sane size.
Fl_RGB_Image* LoadThroughFltk(const std::string& path, const gfx::PictureProbe& probe) {
  // The file is opened again by path, only after the probe has passed both checks.
  if (!gfx::ProbedSizeAllowed(probe) || !probe.complete) return nullptr;
  if (probe.format == gfx::PictureFormat::Jpeg) {
    auto jpeg = std::make_unique<Fl_JPEG_Image>(path.c_str());
    if (jpeg->fail() || jpeg->w() <= 0 || jpeg->h() <= 0) return nullptr;
    return jpeg.release();
  }
  Fl_GIF_Image gif(path.c_str());
  if (gif.fail() || gif.w() <= 0 || gif.h() <= 0) return nullptr;
  // The converted copy holds its own pixels, with transparent ones painted white, so the stack GIF
  // can go at return.
  auto rgb = std::make_unique<Fl_RGB_Image>(&gif, FL_WHITE);
  return rgb->w() > 0 ? rgb.release() : nullptr;
}

}  // namespace

Fl_RGB_Image* ToFltkImage(const gfx::Image* image) {
  const int w = gfx::ImageWidth(image), h = gfx::ImageHeight(image);
  // A zero size gives nullptr.
  if (w <= 0 || h <= 0) return nullptr;
  // Four bytes per pixel: a 32 × 32 picture takes 4096 bytes.
  const size_t bytes = static_cast<size_t>(w) * h * 4;
  uchar* rgba = new uchar[bytes];
  std::memcpy(rgba, gfx::ImagePixels(image), bytes);  // pixels are R, G, B, A in memory
  auto* result = new Fl_RGB_Image(rgba, w, h, 4);
  result->alloc_array = 1;  // the image frees rgba
  return result;
}

Fl_RGB_Image* LoadPictureBytes(std::span<const uint8_t> bytes) {
  gfx::Image* image = gfx::DecodePicture(bytes, kIconSize);
  Fl_RGB_Image* result = ToFltkImage(image);
  gfx::FreeImage(image);
  return result;
}

Fl_RGB_Image* LoadPictureFile(const std::string& path) {
  if (gfx::Image* image = gfx::ReadPictureFile(path, kIconSize)) {
    Fl_RGB_Image* result = ToFltkImage(image);
    gfx::FreeImage(image);
    return result;
  }
  std::vector<uint8_t> bytes;
  if (!gfx::ReadPictureBytes(path, bytes)) return nullptr;
  const gfx::PictureProbe probe = gfx::ProbePicture(bytes);
  // Formats other than JPEG and GIF that the gfx readers refused give no picture.
  if (probe.format == gfx::PictureFormat::Jpeg || probe.format == gfx::PictureFormat::Gif)
    return LoadThroughFltk(path, probe);
  return nullptr;
}

}  // namespace velva::ui
