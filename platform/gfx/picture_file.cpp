/*
 * Reads a picture file into memory under a size cap, then decodes it by content. ReadPictureFile
 * calls ReadPictureBytes, then DecodePicture, which probes the format and hands bitmaps and icons
 * to their own readers and PNG to DecodePng. Only when that yields nothing is a JPEG or GIF passed
 * to DecodeSystemPicture, and only if its probe reports complete data of an allowed size.
 */
#include "platform/gfx/picture_file.h"

#include "platform/gfx/bmp_reader.h"
#include "platform/gfx/ico_reader.h"
#include "platform/gfx/picture_probe.h"
#include "platform/os/input_file.h"

namespace velva::gfx {

bool ReadPictureBytes(const std::string& path, std::vector<uint8_t>& bytes) {
  std::string text;
  // Anything but a full read, or an empty file, is false.
  if (os::ReadWholeFile(path, kMaxPictureFileSize, text) != os::WholeFileRead::Read || text.empty()) return false;
  bytes.assign(text.begin(), text.end());
  return true;
}

Image* DecodePicture(std::span<const uint8_t> bytes, int iconSide) {
  const PictureProbe probe = ProbePicture(bytes);
  Image* image = nullptr;
  if (probe.format == PictureFormat::Bmp) image = DecodeBmp(bytes);
  if (probe.format == PictureFormat::Icon) image = DecodeIco(bytes, iconSide);
  // PNG is decoded only after its IHDR size passes the limit check.
  if (!image && probe.format == PictureFormat::Png && ProbedSizeAllowed(probe))
    image = DecodePng(bytes.data(), bytes.size());
  return image;
}

Image* ReadPictureFile(const std::string& path, int iconSide) {
  std::vector<uint8_t> bytes;
  if (!ReadPictureBytes(path, bytes)) return nullptr;
  if (Image* image = DecodePicture(bytes, iconSide)) return image;
  // Probed again because DecodePicture does not hand back its probe.
  const PictureProbe probe = ProbePicture(bytes);
  const bool systemFormat = probe.format == PictureFormat::Jpeg || probe.format == PictureFormat::Gif;
  if (!systemFormat || !probe.complete || !ProbedSizeAllowed(probe)) return nullptr;
  return DecodeSystemPicture(bytes);
}

}  // namespace velva::gfx
