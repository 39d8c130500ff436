// The setup artwork's little compositor: scenes described as a colour at each
// point, rendered with several samples per pixel, and the pieces the scenes are
// made of (rotated card pictures, soft shadows, rounded tiles, table gradient).
#pragma once

#include <functional>

#include "platform/gfx/color.h"

namespace velva::gfx {
class Image;
}

namespace velva::tools {

// Premultiplied colour, channels 0..1.
struct Premul {
  double r = 0, g = 0, b = 0, a = 0;
};

// Straight (not premultiplied) colour from 0..255 channels and 0..1 alpha.
Premul Straight(double r, double g, double b, double a = 1.0);
// src over dst.
Premul Over(const Premul& dst, const Premul& src);

// Colour of a scene at a point in pixel units (x right, y down, pixel centres at +0.5).
using Scene = std::function<Premul(double x, double y)>;

// Renders scene into a new width x height image, samples x samples points per
// pixel averaged. The caller owns the image (gfx::FreeImage); nullptr when the
// size is refused by gfx::CreateImage.
gfx::Image* RenderScene(const Scene& scene, int width, int height, int samples);

// A card picture placed in a scene: centred on (cx, cy), `width` pixels wide,
// as high as the picture's aspect gives, turned by `degrees` clockwise.
struct PlacedCard {
  const gfx::Image* picture = nullptr;  // not owned
  double cx = 0, cy = 0, width = 0, degrees = 0;
};

// The card's colour at (x, y): the picture sampled bilinearly; transparent
// outside the card.
Premul SampleCard(const PlacedCard& card, double x, double y);

// A soft shadow under the card, moved by (dx, dy), fading over `blur` pixels.
Premul CardShadow(const PlacedCard& card, double x, double y, double dx, double dy, double blur,
                  double strength);

// A card of the fan: its foot stays near (pivotX, pivotY) and it leans by `degrees`.
PlacedCard FanCard(const gfx::Image* picture, double pivotX, double pivotY, double width,
                   double degrees);

// Signed distance to a w x h rectangle at the origin with rounded corners
// (negative inside), in the rectangle's own units.
double RoundRectDistance(double x, double y, double w, double h, double radius);

// The table's colour `t` of the way down (0 top, 1 bottom), with a faint
// cloth grain at (x, y).
Premul TableColour(double t, double x, double y);

}  // namespace velva::tools
