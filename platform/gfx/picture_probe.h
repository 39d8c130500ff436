// Recognising a picture file by its content and reading its size from the
// header alone, so that a decoder without limits of its own (FLTK's JPEG and
// GIF readers) is only given pictures of a sane size.
#pragma once

#include <cstdint>
#include <span>

#include "platform/gfx/bmp_reader.h"

namespace velva::gfx {

enum class PictureFormat { Unknown, Bmp, Icon, Png, Jpeg, Gif };

struct PictureProbe {
  PictureFormat format = PictureFormat::Unknown;
  int width = 0;   // pixels; 0 when the header does not say (or for Bmp and Icon)
  int height = 0;
  // JPEG: an end-of-image marker follows the frame header; GIF: the first
  // image's data blocks end inside the bytes. Cut-off files are refused
  // rather than shown half-drawn.
  bool complete = false;
};

// The format from the magic bytes ("BM", icon directory, PNG signature,
// JPEG SOI, "GIF87a"/"GIF89a"); for PNG, JPEG and GIF also the size: PNG's
// IHDR, JPEG's first frame header, GIF's logical screen and first image
// (whichever reaches further), and whether the data looks complete. The walk
// over JPEG segments and GIF blocks stops at the end of the bytes.
PictureProbe ProbePicture(std::span<const uint8_t> bytes);

// True when the probe found a size within kMaxPictureSide and kMaxPicturePixels.
bool ProbedSizeAllowed(const PictureProbe& probe);

}  // namespace velva::gfx
