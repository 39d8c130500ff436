// Any bytes as a bitmap file, an icon file, an icon entry's DIB and through
// the header probe: no crash, and every decoded image within the limits.
#include <cstddef>
#include <cstdint>

#include "platform/gfx/ico_reader.h"
#include "platform/gfx/picture_probe.h"

namespace {

using namespace velva::gfx;

void Check(Image* image) {
  if (!image) return;
  const int w = ImageWidth(image), h = ImageHeight(image);
  if (w < 1 || h < 1 || w > kMaxPictureSide || h > kMaxPictureSide ||
      int64_t{w} * h > kMaxPicturePixels)
    __builtin_trap();
  FreeImage(image);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  Check(DecodeBmp(bytes));
  Check(DecodeIco(bytes, 32));
  Check(DecodeIconDib(bytes));
  const PictureProbe probe = ProbePicture(bytes);
  if (ProbedSizeAllowed(probe) && (probe.width > kMaxPictureSide || probe.height > kMaxPictureSide))
    __builtin_trap();
  return 0;
}
