// Showing a finished picture (the 800 x 600 surface) in an area of another
// size: where it lands with its aspect kept, the scaled copy with bars around
// it, and the way back from a pixel of the area to the picture's pixel.
#pragma once

#include "platform/gfx/color.h"

namespace velva::gfx {

// The part of the destination area the scaled picture covers, in area pixels;
// the rest of the area is bars.
struct FitRect {
  int x = 0, y = 0;
  int width = 0, height = 0;  // 0 x 0 when nothing fits
};

// The largest picture of the source's aspect (rounded to whole pixels) that
// fits a dstWidth x dstHeight area, centred. Empty when a size is not in
// 1..16384.
FitRect FitInside(int srcWidth, int srcHeight, int dstWidth, int dstHeight);

// k when the fit is exactly k source pixels to one in both directions (k >= 1),
// else 0.
int WholeFactor(const FitRect& fit, int srcWidth, int srcHeight);

// Writes `src` (srcWidth x srcHeight, stride srcWidth) into `dst` (dstWidth x
// dstHeight, stride dstWidth) at FitInside's place and fills the bars with
// `bar` (opaque). A whole factor repeats every source pixel k x k times (the
// copy is exact); any other factor mixes the four nearest source pixels,
// pixel centres aligned, in 1/256 steps. Both buffers are the caller's and must
// not overlap. False, with dst untouched, when a size is not in 1..16384 or the
// destination has more than 2^25 pixels.
bool ScaleToFit(const Pixel* src, int srcWidth, int srcHeight, Pixel* dst, int dstWidth,
                int dstHeight, Color bar);

// The source pixel shown at area pixel (x, y) by ScaleToFit: the one whose
// square holds the centre of the area pixel. False (sx, sy untouched) for a
// pixel in the bars or outside the area.
bool SourcePixelAt(const FitRect& fit, int srcWidth, int srcHeight, int x, int y, int& sx, int& sy);

}  // namespace velva::gfx
