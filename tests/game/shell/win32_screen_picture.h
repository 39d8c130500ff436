// For looking at windows under test: a part of the screen as the player sees
// it (every program's windows on it) written as a PNG. Tests call it only when
// VELVA_FIGURES names a folder to put the pictures in.
#pragma once

// Before <windows.h>: it defines a macro named RGB.
#include "platform/gfx/image.h"

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace velva::game::testing {

// The folder named by VELVA_FIGURES with a final separator, or "" when unset.
inline std::string FiguresFolder() {
  const char* folder = std::getenv("VELVA_FIGURES");
  return folder && *folder ? std::string(folder) + "\\" : "";
}

inline bool SaveScreenPicture(const RECT& area, const std::string& path) {
  const int w = area.right - area.left, h = area.bottom - area.top;
  if (w <= 0 || h <= 0) return false;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w, info.bmiHeader.biHeight = -h;  // top row first
  info.bmiHeader.biPlanes = 1, info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP picture = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, picture);
  BitBlt(memory, 0, 0, w, h, screen, area.left, area.top, SRCCOPY);
  GdiFlush();
  std::vector<uint32_t> pixels(static_cast<const uint32_t*>(bits), static_cast<const uint32_t*>(bits) + size_t(w) * h);
  for (uint32_t& p : pixels) p = 0xFF000000u | (p & 0x00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;  // BGRA to RGBA
  SelectObject(memory, old);
  DeleteObject(picture);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return gfx::WritePng(path, pixels.data(), w, h, w, false);
}

}  // namespace velva::game::testing
