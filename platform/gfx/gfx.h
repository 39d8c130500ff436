// The software renderer: everything the game draws, with nothing tied to a window.
// Include this one header; the parts live in the headers below. A frame:
//
//   gfx::ClearScreen(gfx::RGB(0, 128, 0));
//   gfx::DisplaySprite(background, 0, 0);                  // sprite.h
//   gfx::Start3D();                                        // sprite3d.h
//   gfx::TransformSprite3D(card, corners);                 // four corners with depths
//   gfx::DisplaySprite3D(card, 0, 0, 255);
//   gfx::Stop3D();
//   gfx::StartDrawing(gfx::ScreenOutput());                // drawing.h
//   gfx::DrawingFont(gfx::FontID(2));                      // font.h
//   gfx::DrawingMode(gfx::MODE_TRANSPARENT);
//   gfx::DrawText(220, 537, "Mittwoch", gfx::RGB(255, 255, 255));
//   gfx::StopDrawing();
//   gfx::FlipScreen();                                     // screen.h: the host shows FrontPixels()
//
// One thread only; nothing here allocates per frame once glyphs are cached.
#pragma once

#include "platform/gfx/color.h"
#include "platform/gfx/drawing.h"
#include "platform/gfx/font.h"
#include "platform/gfx/image.h"
#include "platform/gfx/screen.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/sprite3d.h"
