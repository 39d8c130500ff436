// Pictures for the installer's windows as FLTK images: Windows bitmaps,
// icons and PNG as every system reads them (platform/gfx/picture_file.h),
// JPEG and GIF through FLTK's readers, each recognised by content rather than
// by file name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/gfx/image.h"
#include "platform/gfx/picture_file.h"

class Fl_RGB_Image;

namespace velva::ui {

// Reads a picture file: a file starting with "BM" as a Windows bitmap only;
// any other file first as an icon (the entry best for 32 x 32), then as PNG,
// JPEG or GIF. Returns a new image the caller owns (delete), or nullptr when
// the file is missing, larger than gfx::kMaxPictureFileSize, or none of the
// readers accepts it (the caller then shows no picture).
Fl_RGB_Image* LoadPictureFile(const std::string& path);

// The same for bytes in memory (BMP, icon, PNG; JPEG and GIF need a file).
Fl_RGB_Image* LoadPictureBytes(std::span<const uint8_t> bytes);

// A new RGBA FLTK image copied from `image` (the caller owns it; nullptr for null).
Fl_RGB_Image* ToFltkImage(const gfx::Image* image);

}  // namespace velva::ui
