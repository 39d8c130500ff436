// The renderer's colour names come before the system's RGB macro.
#include "platform/gfx/image.h"

#include "installer/wizard/win32/wizard_pictures.h"

#include <algorithm>

#include "platform/gfx/picture_file.h"
#include "setup_common/assets/setup_icons.h"

namespace velva::installer {

namespace {

// Both the size asked for when a picture is read and the square an icon is drawn in.
constexpr int kIconSide = 32;

// A 32-bit top-down bitmap of the pixels, each turned into the system's
// B, G, R, A word by `word`; null when the system makes none.
template <class Word>
HBITMAP BitmapOf(const gfx::Pixel* pixels, int w, int h, Word word) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w;
  // A negative height makes row 0 the top row. At 32 bits a row needs no padding, so pixel `i` is
  // word `i`.
  info.bmiHeader.biHeight = -h;  // the top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return nullptr;
  auto* out = static_cast<uint32_t*>(bits);
  for (int i = 0; i < w * h; ++i) out[i] = word(pixels[i]);
  return bitmap;
}

// An icon from RGBA pixels (alpha kept) and an empty mask.
HICON IconFromPixels(const gfx::Pixel* pixels, int w, int h) {
  HBITMAP colour = BitmapOf(pixels, w, h, [](gfx::Pixel p) {
    // Packed as A, R, G, B from the top byte down, which little-endian memory stores in the B, G,
    // R, A byte order a 32-bit bitmap uses.
    return uint32_t(gfx::Alpha(p)) << 24 | uint32_t(gfx::Red(p)) << 16 | uint32_t(gfx::Green(p)) << 8 |
           uint32_t(gfx::Blue(p));
  });
  if (!colour) return nullptr;
  HBITMAP mask = CreateBitmap(w, h, 1, 1, nullptr);
  // An icon, not a cursor, with its hot spot at 0, 0.
  ICONINFO icon{TRUE, 0, 0, mask, colour};
  HICON made = CreateIconIndirect(&icon);
  // CreateIconIndirect copies the bitmaps, so they are freed whether or not the icon was made.
  DeleteObject(mask);
  DeleteObject(colour);
  return made;
}

// A bitmap of RGBA pixels laid on the page's white, as the picture is shown.
HBITMAP BitmapOnWhite(const gfx::Pixel* pixels, int w, int h) {
  return BitmapOf(pixels, w, h, [](gfx::Pixel p) {
    const uint32_t a = uint32_t(gfx::Alpha(p));
    // Blends onto white and rounds. For c 0 and a 128, (0 + 255*127 + 127)/255 gives 127. At a 255
    // the colour stays as it is; at a 0 the result is 255.
    auto onWhite = [a](int c) { return (uint32_t(c) * a + 255 * (255 - a) + 127) / 255; };
    // The top byte stays 0, since the blended picture needs no alpha.
    return onWhite(gfx::Red(p)) << 16 | onWhite(gfx::Green(p)) << 8 | onWhite(gfx::Blue(p));
  });
}

HICON BuiltInIcon() {
  const auto png = setup::InstallerIcon32Png();
  gfx::Image* image = gfx::DecodePng(png.data(), png.size());
  HICON icon = image ? IconFromPixels(gfx::ImagePixels(image), gfx::ImageWidth(image), gfx::ImageHeight(image))
                     : nullptr;
  gfx::FreeImage(image);
  return icon;
}

}  // namespace

HBITMAP LoadSidePicture(const std::string& path) {
  // With no path there is no side picture.
  if (path.empty()) return nullptr;
  gfx::Image* image = gfx::ReadPictureFile(path, kIconSide);
  HBITMAP bitmap = image ? BitmapOnWhite(gfx::ImagePixels(image), gfx::ImageWidth(image), gfx::ImageHeight(image))
                         : nullptr;
  gfx::FreeImage(image);
  return bitmap;
}

HICON LoadHeaderIcon(const std::string& path) {
  gfx::Image* image = path.empty() ? nullptr : gfx::ReadPictureFile(path, kIconSide);
  HICON icon = image ? IconFromPixels(gfx::ImagePixels(image), gfx::ImageWidth(image), gfx::ImageHeight(image))
                     : nullptr;
  gfx::FreeImage(image);
  // A missing or unreadable header icon falls back to the built-in one.
  return icon ? icon : BuiltInIcon();
}

void DrawPicture(const DRAWITEMSTRUCT& item, HBITMAP bitmap, HICON icon) {
  const RECT& r = item.rcItem;
  FillRect(item.hDC, &r, HBRUSH(GetStockObject(WHITE_BRUSH)));
  const int w = r.right - r.left, h = r.bottom - r.top;
  // The icon is centred at 32 by 32: in a 48 by 48 item it sits 8 pixels in.
  if (icon) DrawIconEx(item.hDC, r.left + (w - kIconSide) / 2, r.top + (h - kIconSide) / 2, icon, kIconSide,
                       kIconSide, 0, nullptr, DI_NORMAL);
  BITMAP size{};
  if (!bitmap || !GetObjectW(bitmap, sizeof size, &size)) return;
  HDC source = CreateCompatibleDC(item.hDC);
  HGDIOBJ old = SelectObject(source, bitmap);
  // A picture larger than the item is cropped around its centre. For an item 100 wide and a bitmap
  // 140 wide, x is -20: the copy starts at the item's left edge, is 100 wide and is taken from
  // source column 20.
  const int x = (w - size.bmWidth) / 2, y = (h - size.bmHeight) / 2;
  BitBlt(item.hDC, r.left + std::max(x, 0), r.top + std::max(y, 0), std::min(w, int(size.bmWidth)),
         std::min(h, int(size.bmHeight)), source, std::max(-x, 0), std::max(-y, 0), SRCCOPY);
  SelectObject(source, old);
  DeleteDC(source);
}

}  // namespace velva::installer
