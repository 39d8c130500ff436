// 2D drawing on the current drawing output (an image, a sprite or the surface):
// boxes, lines, pixels, rounded boxes, images and text, all clipped to the output.
// The drawing state (font, front colour, back colour, text mode) belongs to this module
// and stays as last set across StartDrawing calls.
#pragma once

#include <string>

#include "platform/gfx/color.h"

namespace velva::gfx {

class Image;
class Sprite;
class Font;

// Where drawing goes. Make one with ImageOutput, SpriteOutput or ScreenOutput.
struct Output {
  enum Kind { NONE, IMAGE, SPRITE, SCREEN };
  Kind kind = NONE;
  void* target = nullptr;
};
Output ImageOutput(Image* image);
Output SpriteOutput(Sprite* sprite);
Output ScreenOutput();

// Makes output current. Returns false (and leaves no output current) for a null
// target. Drawing without a current output does nothing.
bool StartDrawing(Output output);
void StopDrawing();
int OutputWidth();   // of the current output, 0 when none
int OutputHeight();

// Text background modes for DrawingMode.
enum DrawMode : int {
  MODE_OPAQUE = 0,       // text cells are first filled with the back colour (the default)
  MODE_TRANSPARENT = 1,  // only the glyphs are drawn
};
void DrawingMode(int mode);
void DrawingFont(Font* font);  // null selects nothing: text then draws nothing
// The colour last chosen for drawing: text colour and the interior of RoundBox. Default white.
void FrontColor(Color color);
void BackColor(Color color);   // text background in MODE_OPAQUE. Default black.
Color CurrentFrontColor();

// Filled w x h box with top-left (x, y); nothing for w or h <= 0.
void Box(int x, int y, int width, int height, Color color);
// Line from (x1, y1) to (x2, y2), both end points drawn.
void Line(int x1, int y1, int x2, int y2, Color color);
void Plot(int x, int y, Color color);
// Colour at (x, y) of the current output, 0 outside or without output.
Color PixelAt(int x, int y);

// Rounded rectangle covering the pixels x1 .. x2 - 1 by y1 .. y2 - 1. Each corner
// is a quarter of an ellipse cornerWidth x cornerHeight. The outline, penWidth
// pixels thick, lies inside the figure in penColor; the interior takes the front
// colour; pixels outside the rounded corners are left alone.
void RoundBox(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight, int penWidth,
              Color penColor);

// Text with the top of its line at y (the baseline lies one ascent lower), in the
// current font, in the front colour or the given colour. UTF-8; invalid bytes are
// taken as Latin-1. Returns the x just right of the text.
int DrawText(int x, int y, const std::string& text);
int DrawText(int x, int y, const std::string& text, Color color);
// Width in pixels of text in the current font (0 without font).
int TextWidth(const std::string& text);
int TextHeight();  // line height of the current font

// Image at (x, y): DrawImage copies the pixels (onto a sprite or the surface, which
// keep no alpha, the colour is multiplied by alpha, so fully transparent pixels
// become black, the default sprite key); DrawAlphaImage blends with the image's alpha,
// scaled by opacity 0..255.
void DrawImage(const Image* image, int x, int y);
void DrawAlphaImage(const Image* image, int x, int y, int opacity = 255);

// New image / sprite from the w x h rectangle at (x, y) of the current output
// (outside parts transparent or black). nullptr without output or for a bad size.
Image* GrabDrawingImage(int x, int y, int width, int height);
Sprite* GrabSprite(int x, int y, int width, int height, int spriteFlags = 0);

}  // namespace velva::gfx
