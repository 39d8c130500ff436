// Windows icon files (ICO): the entry that suits a wanted size best, decoded
// into an RGBA image from its DIB (with AND mask) or PNG form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/gfx/bmp_reader.h"

namespace velva::gfx {

inline constexpr size_t kMaxIconEntriesTried = 4;  // decoding attempts per file

// True when the bytes start with an icon (or cursor) directory that has at
// least one entry and fits in the bytes.
bool IsIconFile(std::span<const uint8_t> bytes);

// Decodes the entry best suited to `wanted` x `wanted` pixels: the exact size
// first, then the nearest larger, then the nearest smaller; among equal
// sizes the highest colour depth. When that entry cannot be decoded the next
// best is tried, up to kMaxIconEntriesTried. Returns a new image the caller
// owns (FreeImage) at the entry's own size, or nullptr (error says why).
Image* DecodeIco(std::span<const uint8_t> file, int wanted = 32, std::string* error = nullptr);

}  // namespace velva::gfx
