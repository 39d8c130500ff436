// Pictures of our windows for the team's notes: what a window shows on the
// screen (on Windows with the frame the system draws), saved as
// <folder>/<name>.png when the environment variable VELVA_SCREENSHOTS names
// a folder; nothing otherwise. Under Wine the folder is a Windows path
// (e.g. Z:\tmp\shots-win).
#pragma once

#include <string>
#include <vector>

#include "platform/gfx/image.h"  // before windows.h, whose RGB macro would meet gfx::RGB
#include "platform/os/environment.h"
#include "tests/support/window_input.h"

namespace velva::testing {

#ifdef _WIN32

// The window's rectangle as the screen shows it, as RGBA pixels.
inline std::vector<gfx::Pixel> ScreenPixels(HWND window, int& width, int& height) {
  RECT r{};
  GetWindowRect(window, &r);
  width = r.right - r.left;
  height = r.bottom - r.top;
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  std::vector<gfx::Pixel> pixels;
  if (bitmap && bits) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    SelectObject(memory, old);
    for (int i = 0; i < width * height; ++i) {
      uint32_t bgr = static_cast<const uint32_t*>(bits)[i];
      pixels.push_back(gfx::RGBA(int(bgr >> 16 & 255), int(bgr >> 8 & 255), int(bgr & 255), 255));
    }
  }
  if (bitmap) DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

inline std::vector<gfx::Pixel> WindowPixels(const ui::WindowDriver& driver, int& width, int& height) {
  return ScreenPixels(HwndOf(driver), width, height);
}

#else

inline std::vector<gfx::Pixel> WindowPixels(const ui::WindowDriver& driver, int& width, int& height) {
  XWindowAttributes attributes{};
  std::vector<gfx::Pixel> pixels;
  if (!XGetWindowAttributes(XDisplay(), XWindowOf(driver), &attributes)) return pixels;
  width = attributes.width;
  height = attributes.height;
  XImage* image = XGetImage(XDisplay(), XWindowOf(driver), 0, 0, unsigned(width), unsigned(height), AllPlanes,
                            ZPixmap);
  if (!image) return pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      unsigned long p = XGetPixel(image, x, y);  // a 24-bit true-colour visual
      pixels.push_back(gfx::RGBA(int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255), 255));
    }
  XDestroyImage(image);
  return pixels;
}

#endif

// Saves the picture; false when no folder is named or it cannot be written.
inline bool SaveWindowPicture(ui::WindowDriver& driver, const std::string& name) {
  const auto folder = os::EnvironmentVariable("VELVA_SCREENSHOTS");
  if (!folder || folder->empty() || !driver.Shown()) return false;
  driver.ProcessEvents(0.2);  // drawn
  int width = 0, height = 0;
  const std::vector<gfx::Pixel> pixels = WindowPixels(driver, width, height);
  if (pixels.empty()) return false;
  return gfx::WritePng(*folder + "/" + name + ".png", pixels.data(), width, height, width, false);
}

}  // namespace velva::testing
