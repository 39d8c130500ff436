// The current drawing output and the 2D primitives drawn on it.
#include "platform/gfx/drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gfx/drawing_state.h"
#include "platform/gfx/image.h"
#include "platform/gfx/internal.h"
#include "platform/gfx/sprite.h"

namespace velva::gfx {

// The one drawing state, a function-local static built on first call; the text renderer reaches
// the same object through drawing_state.h, so font, colours and mode carry over between outputs.
DrawingState& State() {
  static DrawingState state;
  return state;
}

Output ImageOutput(Image* image) { return {Output::IMAGE, image}; }
Output SpriteOutput(Sprite* sprite) { return {Output::SPRITE, sprite}; }
Output ScreenOutput() { return {Output::SCREEN, nullptr}; }

bool StartDrawing(Output output) {
  Pixmap& pm = State().target;
  // Clearing first means a null target or a NONE kind leaves no output current instead of the
  // previous one.
  pm = Pixmap{};
  if (output.kind == Output::IMAGE && output.target) {
    auto* image = static_cast<Image*>(output.target);
    // Image rows are packed (stride equals width) and keep alpha, so hasAlpha is true; sprites get
    // false.
    pm = Pixmap{image->pixels.data(), image->width, image->height, image->width, true};
  } else if (output.kind == Output::SPRITE && output.target) {
    auto* sprite = static_cast<Sprite*>(output.target);
    pm = Pixmap{sprite->pixels.data(), sprite->width, sprite->height, sprite->width, false};
  } else if (output.kind == Output::SCREEN) {
    pm = ScreenPixmap();
  }
  return pm.pixels != nullptr;
}

void StopDrawing() { State().target = Pixmap{}; }
int OutputWidth() { return State().target.width; }
int OutputHeight() { return State().target.height; }

void DrawingMode(int mode) { State().mode = mode; }
void DrawingFont(Font* font) { State().font = font; }
void FrontColor(Color color) { State().front = color & RGB_MASK; }
void BackColor(Color color) { State().back = color & RGB_MASK; }
Color CurrentFrontColor() { return State().front; }

void Box(int x, int y, int width, int height, Color color) {
  FillRect(State().target, x, y, width, height, color);
}

void Plot(int x, int y, Color color) {
  const Pixmap& pm = State().target;
  // The alpha byte is always forced to OPAQUE, even on an image output.
  if (pm.Contains(x, y)) pm.Row(y)[x] = (color & RGB_MASK) | OPAQUE;
}

Color PixelAt(int x, int y) {
  const Pixmap& pm = State().target;
  // Alpha is masked off, so the result is a plain Color.
  return pm.Contains(x, y) ? pm.Row(y)[x] & RGB_MASK : 0;
}

void Line(int x1, int y1, int x2, int y2, Color color) {
  // Straight lines go through Box, whose size is the distance plus one so both end points are
  // filled: x1 = 5, x2 = 2 gives Box(2, y, 4, 1).
  if (y1 == y2) return Box(std::min(x1, x2), y1, std::abs(x2 - x1) + 1, 1, color);
  if (x1 == x2) return Box(x1, std::min(y1, y2), 1, std::abs(y2 - y1) + 1, color);
  // Bresenham; every point is clipped by Plot.
  int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  int stepX = x1 < x2 ? 1 : -1, stepY = y1 < y2 ? 1 : -1;
  // dy is kept negative so one error term serves both axes: (0,0) to (3,1) has dx = 3, dy = -1,
  // err = 2, and plots (0,0), (1,0), (2,1), (3,1).
  int err = dx + dy;
  for (;;) {
    Plot(x1, y1, color);
    if (x1 == x2 && y1 == y2) return;
    int e2 = 2 * err;
    if (e2 >= dy) err += dy, x1 += stepX;
    if (e2 <= dx) err += dx, y1 += stepY;
  }
}

namespace {

// Pixel columns [first, last) whose centres lie in a rounded rectangle
// (left, top, right, bottom edges; corner radii rx, ry) on the row with centre yc.
bool RoundSpan(double left, double top, double right, double bottom, double rx, double ry,
               double yc, int& first, int& last) {
  // A pixel column x is in the span when its centre x + 0.5 lies between left + inset and right -
  // inset. With left 0, right 4 and no inset, first = ceil(-0.5) = 0 and last = floor(3.5) + 1 =
  // 4, giving columns 0..3.
  if (yc < top || yc > bottom || right <= left) return false;
  double inset = 0;
  double dy = yc < top + ry ? top + ry - yc : (yc > bottom - ry ? yc - (bottom - ry) : 0);
  // In the corner bands the inset follows the ellipse: rx * (1 - sqrt(1 - (dy/ry)^2)). std::max
  // keeps rounding from handing sqrt a negative.
  if (dy > 0 && ry > 0) inset = rx - rx * std::sqrt(std::max(0.0, 1 - (dy / ry) * (dy / ry)));
  first = int(std::ceil(left + inset - 0.5));
  last = int(std::floor(right - inset - 0.5)) + 1;
  return last > first;
}

void FillSpan(const Pixmap& pm, int y, int first, int last, Color color) {
  FillRect(pm, first, y, last - first, 1, color);
}

}  // namespace

void RoundBox(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight, int penWidth,
              Color penColor) {
  const Pixmap& pm = State().target;
  if (!pm.pixels || x2 <= x1 || y2 <= y1) return;
  double w = double(x2) - x1, h = double(y2) - y1;
  // Radii are clamped to half the box, so a cornerWidth of 40 on a 20-wide box gives rx = 10.
  double rx = std::clamp(cornerWidth / 2.0, 0.0, w / 2), ry = std::clamp(cornerHeight / 2.0, 0.0, h / 2);
  double pen = std::max(0, penWidth);
  // Rows are clipped to the output here. The inner figure is the outer one shrunk by the pen on
  // every side, with its radii reduced by the pen.
  int top = std::max(y1, 0), bottom = std::min(y2, pm.height);
  for (int y = top; y < bottom; ++y) {
    double yc = y + 0.5;
    int a, b, c = 0, d = 0;
    if (!RoundSpan(x1, y1, x2, y2, rx, ry, yc, a, b)) continue;
    bool inner = RoundSpan(x1 + pen, y1 + pen, x2 - pen, y2 - pen, std::max(0.0, rx - pen),
                           std::max(0.0, ry - pen), yc, c, d);
    // Rows within the pen of the top or bottom have no inner span and are all pen colour. With pen
    // 0, c equals a and d equals b, so both pen spans have zero width.
    if (!inner) {
      FillSpan(pm, y, a, b, penColor);
      continue;
    }
    FillSpan(pm, y, a, c, penColor);
    FillSpan(pm, y, c, d, State().front);
    FillSpan(pm, y, d, b, penColor);
  }
}

void DrawImage(const Image* image, int x, int y) {
  const Pixmap& pm = State().target;
  if (!image || !pm.pixels) return;
  int w = image->width, h = image->height, sx = 0, sy = 0;
  if (!ClipBlit(x, y, w, h, sx, sy, pm.width, pm.height)) return;
  for (int row = 0; row < h; ++row) {
    const Pixel* src = image->pixels.data() + size_t(sy + row) * image->width + sx;
    Pixel* dst = pm.Row(y + row) + x;
    if (pm.hasAlpha) {
      std::copy_n(src, w, dst);
    } else {
      // Targets without alpha get each colour scaled toward black by its alpha, and the stored
      // pixel is opaque.
      for (int i = 0; i < w; ++i) dst[i] = Lerp255(OPAQUE, src[i], src[i] >> 24);
    }
  }
}

void DrawAlphaImage(const Image* image, int x, int y, int opacity) {
  const Pixmap& pm = State().target;
  if (!image || !pm.pixels || opacity <= 0) return;
  uint32_t o = uint32_t(std::min(opacity, 255));
  int w = image->width, h = image->height, sx = 0, sy = 0;
  if (!ClipBlit(x, y, w, h, sx, sy, pm.width, pm.height)) return;
  for (int row = 0; row < h; ++row) {
    const Pixel* src = image->pixels.data() + size_t(sy + row) * image->width + sx;
    Pixel* dst = pm.Row(y + row) + x;
    for (int i = 0; i < w; ++i) {
      // The effective alpha is the source alpha times opacity / 255: alpha 128 at opacity 128
      // gives about 64. Pixels that end at 0 are skipped, so the destination keeps them.
      uint32_t a = o == 255 ? src[i] >> 24 : Div255((src[i] >> 24) * o);
      if (a) dst[i] = BlendOver(dst[i], src[i] & RGB_MASK, a);
    }
  }
}

Image* GrabDrawingImage(int x, int y, int width, int height) {
  const Pixmap& pm = State().target;
  if (!pm.pixels) return nullptr;
  Image* out = CreateImage(width, height);
  int dx = 0, dy = 0;
  // The image is made at the full requested size before clipping. When the rectangle misses the
  // output entirely, it is returned as CreateImage left it. ClipBlit places the copied part at dx,
  // dy inside it.
  if (!out || !ClipBlit(x, y, width, height, dx, dy, pm.width, pm.height)) return out;
  for (int row = 0; row < height; ++row)
    std::copy_n(pm.Row(y + row) + x, width, out->pixels.data() + size_t(dy + row) * out->width + dx);
  return out;
}

Sprite* GrabSprite(int x, int y, int width, int height, int spriteFlags) {
  Image* image = GrabDrawingImage(x, y, width, height);
  Sprite* sprite = SpriteFromImage(image, spriteFlags);
  // The intermediate image is released once SpriteFromImage has used it.
  FreeImage(image);
  return sprite;
}

}  // namespace velva::gfx
