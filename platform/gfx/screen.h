// The 800 x 600 double-buffered surface the game draws on: clearing, the colour
// filter, flipping, and read access to the pixels for the window and screenshots.
#pragma once

#include <string>

#include "platform/gfx/color.h"

namespace velva::gfx {

constexpr int SCREEN_WIDTH = 800;
constexpr int SCREEN_HEIGHT = 600;

// Start-up steps of the game; each returns false when it fails (they allocate
// the surface and nothing else). Everything also works without calling them.
bool InitSprite();
bool InitSprite3D();
bool OpenScreen();

void ClearScreen(Color color);
// Adds color to every pixel of the w x h rectangle at (x, y), each channel
// saturating at 255; clipped to the surface.
void ScreenColorFilter(int x, int y, int width, int height, Color color);

// The buffer being drawn (back buffer), row-major, stride SCREEN_WIDTH, 0xAABBGGRR.
Pixel* ScreenPixels();
// Swaps back and front buffers: the finished frame becomes the front buffer, which
// the host shows; the new back buffer holds an older frame until it is redrawn.
void FlipScreen();
// The last finished frame (after FlipScreen; black before the first flip).
const Pixel* FrontPixels();

// Writes the back buffer / the front buffer as an RGB PNG; false when it cannot be written.
bool SaveScreenPng(const std::string& path);
bool SaveFrontPng(const std::string& path);

}  // namespace velva::gfx
