// Makes the game program's icon file from the game's icon pictures: 16, 24,
// 32, 48, 64, 128 and 256 pixels, 32 bits with alpha. The 16 and 32 pixel
// images are the small renderings of the setup's header icon (two aces drawn
// for that size), 24 is the 48 pixel picture halved, 48 to 128 are the
// pictures themselves, and 256 keeps its PNG form (the system reads PNG
// entries in icon files; a 256 pixel bitmap would be 256 KiB). Run by hand:
//   app_icon_gen OUTPUT.ico HEADER.ico ICONS_DIR
// where ICONS_DIR holds velvadeck_48.png, _64, _128 and _256.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "platform/gfx/ico_reader.h"
#include "platform/gfx/image.h"

namespace velva::tools {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kDirectoryEntrySize = 16;

struct Entry {
  int size = 0;  // pixels across and down
  Bytes data;    // a DIB (header, BGRA rows bottom-up, AND mask) or a whole PNG file
};

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Put16(Bytes& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(Bytes& out, uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

uint32_t MaskRowBytes(int width) { return (static_cast<uint32_t>(width) + 31) / 32 * 4; }

// The icon's bitmap form: colour rows with alpha, then the AND mask (set
// where the pixel is fully transparent), both bottom-up.
Bytes Dib(const gfx::Image* image) {
  const int w = gfx::ImageWidth(image), h = gfx::ImageHeight(image);
  const gfx::Pixel* pixels = gfx::ImagePixels(image);
  Bytes out;
  Put32(out, kInfoHeaderSize);
  Put32(out, static_cast<uint32_t>(w));
  Put32(out, static_cast<uint32_t>(2 * h));  // colour and mask
  Put16(out, 1);                             // planes
  Put16(out, 32);                            // bits per pixel
  Put32(out, 0);                             // uncompressed
  Put32(out, (4 * w + MaskRowBytes(w)) * h);
  for (int i = 0; i < 4; ++i) Put32(out, 0);  // resolution, palette
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const gfx::Pixel p = pixels[y * w + x];
      out.insert(out.end(), {static_cast<uint8_t>(gfx::Blue(p)), static_cast<uint8_t>(gfx::Green(p)),
                             static_cast<uint8_t>(gfx::Red(p)), static_cast<uint8_t>(gfx::Alpha(p))});
    }
  }
  for (int y = h - 1; y >= 0; --y) {
    Bytes row(MaskRowBytes(w), 0);
    for (int x = 0; x < w; ++x)
      if (gfx::Alpha(pixels[y * w + x]) == 0) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// Each pixel the average of a factor x factor block, weighted by alpha so
// transparent pixels lend no colour to the edge.
gfx::Image* Shrink(const gfx::Image* source, int factor) {
  const int w = gfx::ImageWidth(source) / factor, h = gfx::ImageHeight(source) / factor;
  gfx::Image* out = gfx::CreateImage(w, h);
  if (!out) return nullptr;
  const gfx::Pixel* in = gfx::ImagePixels(source);
  const int stride = gfx::ImageWidth(source), n = factor * factor;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int r = 0, g = 0, b = 0, a = 0;
      for (int dy = 0; dy < factor; ++dy) {
        for (int dx = 0; dx < factor; ++dx) {
          const gfx::Pixel p = in[(y * factor + dy) * stride + x * factor + dx];
          r += gfx::Red(p) * gfx::Alpha(p);
          g += gfx::Green(p) * gfx::Alpha(p);
          b += gfx::Blue(p) * gfx::Alpha(p);
          a += gfx::Alpha(p);
        }
      }
      gfx::ImagePixels(out)[y * w + x] =
          a == 0 ? 0 : gfx::RGBA((r + a / 2) / a, (g + a / 2) / a, (b + a / 2) / a, (a + n / 2) / n);
    }
  }
  return out;
}

bool AddDib(std::vector<Entry>& entries, gfx::Image* image, int size, const std::string& from) {
  const bool fits = gfx::ImageWidth(image) == size && gfx::ImageHeight(image) == size;
  if (fits) entries.push_back({size, Dib(image)});
  else std::fprintf(stderr, "app_icon_gen: no %d pixel picture in %s\n", size, from.c_str());
  gfx::FreeImage(image);
  return fits;
}

gfx::Image* Png(const Bytes& bytes) { return gfx::DecodePng(bytes.data(), bytes.size()); }

bool WriteIcon(const std::string& path, const std::vector<Entry>& entries) {
  Bytes out;
  Put16(out, 0);
  Put16(out, 1);  // an icon, not a cursor
  Put16(out, static_cast<uint32_t>(entries.size()));
  uint32_t offset = 6 + kDirectoryEntrySize * static_cast<uint32_t>(entries.size());
  for (const Entry& e : entries) {
    out.push_back(static_cast<uint8_t>(e.size % 256));  // 256 is written as 0
    out.push_back(static_cast<uint8_t>(e.size % 256));
    out.push_back(0);  // no palette
    out.push_back(0);
    Put16(out, 1);   // planes
    Put16(out, 32);  // bits per pixel
    Put32(out, static_cast<uint32_t>(e.data.size()));
    Put32(out, offset);
    offset += static_cast<uint32_t>(e.data.size());
  }
  for (const Entry& e : entries) out.insert(out.end(), e.data.begin(), e.data.end());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(file.flush());
}

bool Make(const std::string& output, const std::string& header, const std::string& icons) {
  const Bytes small = ReadFile(header);
  auto picture = [&](int size) { return icons + "/velvadeck_" + std::to_string(size) + ".png"; };
  const Bytes p48 = ReadFile(picture(48));
  std::vector<Entry> entries;
  bool ok = AddDib(entries, gfx::DecodeIco(std::span<const uint8_t>(small), 16), 16, header);
  gfx::Image* big48 = Png(p48);
  ok = ok && AddDib(entries, big48 ? Shrink(big48, 2) : nullptr, 24, picture(48));
  gfx::FreeImage(big48);
  ok = ok && AddDib(entries, gfx::DecodeIco(std::span<const uint8_t>(small), 32), 32, header);
  for (int size : {48, 64, 128}) ok = ok && AddDib(entries, Png(ReadFile(picture(size))), size, picture(size));
  const Bytes p256 = ReadFile(picture(256));
  gfx::Image* check = Png(p256);
  ok = ok && AddDib(entries, check, 256, picture(256));  // decoded only to check its size
  if (ok) entries.back().data = p256;
  if (ok && !WriteIcon(output, entries)) {
    std::fprintf(stderr, "app_icon_gen: cannot write %s\n", output.c_str());
    return false;
  }
  return ok;
}

}  // namespace
}  // namespace velva::tools

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: app_icon_gen OUTPUT.ico HEADER.ico ICONS_DIR\n");
    return 2;
  }
  return velva::tools::Make(argv[1], argv[2], argv[3]) ? 0 : 1;
}
