// RGBA8 images: creation, PNG decoding and writing (libpng; WIC on Windows),
// cutting rectangles.
// Images are drawn with DrawImage/DrawAlphaImage (drawing.h) and can be drawing outputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/gfx/color.h"

namespace velva::gfx {

class Image;

// New w x h image, every pixel transparent black (0, 0, 0, 0). The caller owns it
// (FreeImage). Returns nullptr when a side is not positive or above 16384, or the
// image would exceed 2^25 pixels (128 MiB).
Image* CreateImage(int width, int height);

// Decodes a PNG held in memory, any colour type, into RGBA8 (alpha kept).
// Returns nullptr for data that is not a valid PNG or too large (as CreateImage).
Image* DecodePng(const void* data, size_t size);

// New image with the w x h rectangle at (x, y) of src; parts outside src are
// transparent black. Returns nullptr for a null src or a bad size.
Image* GrabImage(const Image* src, int x, int y, int width, int height);

// Full copy of src (nullptr for a null src).
Image* CopyImage(const Image* src);

void FreeImage(Image* image);  // null is fine

int ImageWidth(const Image* image);   // 0 for null
int ImageHeight(const Image* image);  // 0 for null
// Row-major pixels, stride = width; nullptr for null.
Pixel* ImagePixels(Image* image);
const Pixel* ImagePixels(const Image* image);

// Writes any pixel buffer as an 8-bit PNG: RGBA when withAlpha, else RGB.
// stride is in pixels. Returns false when the file cannot be written.
bool WritePng(const std::string& path, const Pixel* pixels, int width, int height, int stride,
              bool withAlpha);
bool SaveImagePng(const Image* image, const std::string& path);  // RGBA

}  // namespace velva::gfx
