// Picture files of the installer's windows, recognised by content rather
// than by name: what every system decodes the same way (Windows bitmaps and
// icons with our own readers, PNG with the renderer's), and the bounded read
// of the file; JPEG and GIF through the system's decoders where the renderer
// has them (Windows' imaging component), else left to the toolkit's readers
// (platform/ui/fltk/picture_file.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/gfx/image.h"

namespace velva::gfx {

inline constexpr size_t kMaxPictureFileSize = size_t{64} << 20;  // bytes

// The whole file at `path` (UTF-8); false when it is missing, empty, no
// regular file, larger than kMaxPictureFileSize, or unreadable.
bool ReadPictureBytes(const std::string& path, std::vector<uint8_t>& bytes);

// Bytes starting with "BM" as a Windows bitmap only; any other bytes first as
// an icon (the entry best for `iconSide` pixels), then as PNG of an allowed
// size. A new image the caller owns (FreeImage), or nullptr when none of
// these readers accepts the bytes.
Image* DecodePicture(std::span<const uint8_t> bytes, int iconSide);

// The first frame of a JPEG or GIF file's bytes as straight RGBA, through the
// system's decoders: Windows' imaging component. nullptr for bytes they
// refuse, and always on systems where the renderer has no such decoder
// (Linux: the FLTK views read these formats themselves).
Image* DecodeSystemPicture(std::span<const uint8_t> bytes);

// The picture in the file at `path`: DecodePicture, else a complete JPEG or
// GIF of an allowed size through DecodeSystemPicture. nullptr when nothing
// reads it. The caller owns the image (FreeImage).
Image* ReadPictureFile(const std::string& path, int iconSide);

}  // namespace velva::gfx
