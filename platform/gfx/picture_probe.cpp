#include "platform/gfx/picture_probe.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/gfx/ico_reader.h"

namespace velva::gfx {
namespace {

uint32_t Be16(const uint8_t* p) { return uint32_t{p[0]} << 8 | p[1]; }
uint32_t Be32(const uint8_t* p) { return Be16(p) << 16 | Be16(p + 2); }
uint32_t Le16(const uint8_t* p) { return uint32_t{p[1]} << 8 | p[0]; }

int Clamp(uint64_t v) { return static_cast<int>(std::min<uint64_t>(v, 1u << 30)); }

void ProbePng(std::span<const uint8_t> b, PictureProbe& probe) {
  if (b.size() >= 24 && std::memcmp(&b[12], "IHDR", 4) == 0) {
    probe.width = Clamp(Be32(&b[16]));
    probe.height = Clamp(Be32(&b[20]));
  }
}

bool IsFrameHeader(uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Segment by segment up to the first frame header; each step moves on.
void ProbeJpeg(std::span<const uint8_t> b, PictureProbe& probe) {
  size_t pos = 2;
  while (pos + 4 <= b.size()) {
    if (b[pos] != 0xFF) return;
    const uint8_t marker = b[pos + 1];
    if (marker == 0xFF) {  // fill byte
      ++pos;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // no length follows
      pos += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return;  // end of image, start of scan
    const size_t length = Be16(&b[pos + 2]);
    if (length < 2) return;
    if (IsFrameHeader(marker) && pos + 9 <= b.size()) {
      probe.height = static_cast<int>(Be16(&b[pos + 5]));
      probe.width = static_cast<int>(Be16(&b[pos + 7]));
      // Inside the compressed data an 0xFF byte is always followed by 0x00 or
      // a restart marker, so FF D9 only appears as the end of the image.
      static constexpr uint8_t kEnd[2] = {0xFF, 0xD9};
      probe.complete = std::search(b.begin() + static_cast<ptrdiff_t>(pos), b.end(), kEnd, kEnd + 2) != b.end();
      return;
    }
    pos += 2 + length;
  }
}

// Sub-blocks (a length byte, then that many bytes) up to the empty one; the
// position after it, or nothing when the bytes end first.
std::optional<size_t> SkipSubBlocks(std::span<const uint8_t> b, size_t pos) {
  while (pos < b.size() && b[pos] != 0) pos += 1 + size_t{b[pos]};
  if (pos >= b.size()) return std::nullopt;
  return pos + 1;
}

// The first image: descriptor, local colour table, code size, data blocks.
void ProbeGifImage(std::span<const uint8_t> b, size_t pos, PictureProbe& probe) {
  if (b.size() - pos < 10) return;
  probe.width = std::max(probe.width, static_cast<int>(Le16(&b[pos + 1]) + Le16(&b[pos + 5])));
  probe.height = std::max(probe.height, static_cast<int>(Le16(&b[pos + 3]) + Le16(&b[pos + 7])));
  const uint8_t flags = b[pos + 9];
  pos += 10 + ((flags & 0x80) ? 3u << ((flags & 7) + 1) : 0) + 1;  // and the LZW code size
  probe.complete = pos <= b.size() && SkipSubBlocks(b, pos).has_value();
}

// Logical screen, then blocks up to the first image descriptor.
void ProbeGif(std::span<const uint8_t> b, PictureProbe& probe) {
  if (b.size() < 13) return;
  probe.width = static_cast<int>(Le16(&b[6]));
  probe.height = static_cast<int>(Le16(&b[8]));
  size_t pos = 13 + ((b[10] & 0x80) ? 3u << ((b[10] & 7) + 1) : 0);
  while (pos < b.size()) {
    if (b[pos] == 0x2C) {
      ProbeGifImage(b, pos, probe);
      return;
    }
    if (b[pos] != 0x21 || b.size() - pos < 3) return;
    const std::optional<size_t> next = SkipSubBlocks(b, pos + 2);  // after introducer and label
    if (!next) return;
    pos = *next;
  }
}

}  // namespace

PictureProbe ProbePicture(std::span<const uint8_t> b) {
  PictureProbe probe;
  static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (IsBmpFile(b)) {
    probe.format = PictureFormat::Bmp;
  } else if (IsIconFile(b)) {
    probe.format = PictureFormat::Icon;
  } else if (b.size() >= 8 && std::memcmp(b.data(), kPng, 8) == 0) {
    probe.format = PictureFormat::Png;
    ProbePng(b, probe);
    probe.complete = true;  // decoded by libpng, which checks the data itself
  } else if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) {
    probe.format = PictureFormat::Jpeg;
    ProbeJpeg(b, probe);
  } else if (b.size() >= 6 && (std::memcmp(b.data(), "GIF87a", 6) == 0 ||
                                std::memcmp(b.data(), "GIF89a", 6) == 0)) {
    probe.format = PictureFormat::Gif;
    ProbeGif(b, probe);
  }
  return probe;
}

bool ProbedSizeAllowed(const PictureProbe& p) {
  return p.width >= 1 && p.height >= 1 && p.width <= kMaxPictureSide &&
         p.height <= kMaxPictureSide && int64_t{p.width} * p.height <= kMaxPicturePixels;
}

}  // namespace velva::gfx
