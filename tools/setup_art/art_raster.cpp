// Supersampled scene rendering and the shapes of the setup artwork.
#include "tools/setup_art/art_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/gfx/image.h"

namespace velva::tools {
namespace {

// The game's table runs from this green at the top to the darker one at the bottom.
constexpr double kTableTop[3] = {142, 216, 124};
// The bottom of the gradient, in 0..255 channels like kTableTop.
constexpr double kTableBottom[3] = {50, 115, 34};

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// Rounds a 0..1 channel to 0..255, clamping any overshoot.
int ToByte(double v) { return static_cast<int>(std::clamp(std::lround(v * 255.0), 0L, 255L)); }

gfx::Pixel ToPixel(const Premul& c) {
  // A fully transparent result becomes transparent black, which avoids a division by zero when
  // unpremultiplying.
  if (c.a <= 0.0) return gfx::RGBA(0, 0, 0, 0);
  return gfx::RGBA(ToByte(c.r / c.a), ToByte(c.g / c.a), ToByte(c.b / c.a), ToByte(c.a));
}

Premul Texel(const gfx::Image* picture, int x, int y) {
  // Points off the picture read as transparent, so bilinear samples at the border fade out instead
  // of repeating edge texels.
  if (x < 0 || y < 0 || x >= gfx::ImageWidth(picture) || y >= gfx::ImageHeight(picture)) return {};
  const gfx::Pixel p = gfx::ImagePixels(picture)[static_cast<size_t>(y) * gfx::ImageWidth(picture) + x];
  return Straight(gfx::Red(p), gfx::Green(p), gfx::Blue(p), gfx::Alpha(p) / 255.0);
}

// Linear blend. On premultiplied values, a transparent neighbour lowers alpha without darkening
// the colour.
Premul Mix(const Premul& a, const Premul& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Bilinear sample at texel coordinates (u, v), texel centres at +0.5.
Premul Bilinear(const gfx::Image* picture, double u, double v) {
  // Example: u = 3.25 gives fx = 2.75, x0 = 2 and tx = 0.75, three quarters of the way from texel
  // 2 to texel 3.
  const double fx = u - 0.5, fy = v - 0.5;
  const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  const double tx = fx - x0, ty = fy - y0;
  const Premul top = Mix(Texel(picture, x0, y0), Texel(picture, x0 + 1, y0), tx);
  const Premul bottom = Mix(Texel(picture, x0, y0 + 1), Texel(picture, x0 + 1, y0 + 1), tx);
  return Mix(top, bottom, ty);
}

double CardHeight(const PlacedCard& card) {
  const int w = gfx::ImageWidth(card.picture);
  // Height follows the picture's aspect ratio. A zero-width picture gives 0, which SampleCard then
  // treats as empty.
  return w > 0 ? card.width * gfx::ImageHeight(card.picture) / w : 0.0;
}

// (x, y) in the card's own frame: origin at its top-left corner, pixel units.
void ToCardFrame(const PlacedCard& card, double x, double y, double& u, double& v) {
  const double c = std::cos(Radians(card.degrees)), s = std::sin(Radians(card.degrees));
  const double dx = x - card.cx, dy = y - card.cy;
  // Rotating the offset from the centre by -degrees, then shifting by half the size, puts the
  // card's top-left corner at (0, 0).
  u = c * dx + s * dy + card.width / 2;
  v = -s * dx + c * dy + CardHeight(card) / 2;
}

// Smooth, deterministic value noise in 0..1.
double Hash(int x, int y) {
  // Multiplies by large odd constants and xor-shifts to scatter the lattice point; the low 16 bits
  // are then mapped to 0..1.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return ((h ^ (h >> 16)) & 0xffff) / 65535.0;
}

double ValueNoise(double x, double y) {
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  const double fx = x - ix, fy = y - iy;
  // Smoothstep weights 3f² − 2f³ give zero slope at lattice points, so neighbouring cells join
  // without creases.
  const double ux = fx * fx * (3 - 2 * fx), uy = fy * fy * (3 - 2 * fy);
  const double a = Hash(ix, iy), b = Hash(ix + 1, iy), c = Hash(ix, iy + 1), d = Hash(ix + 1, iy + 1);
  // Bilinear blend of the four corner values using those weights.
  return a + (b - a) * ux + (c - a) * uy + (a - b - c + d) * ux * uy;
}

}  // namespace

Premul Straight(double r, double g, double b, double a) {
  // Example: (255, 0, 0, 0.5) becomes (0.5, 0, 0, 0.5).
  return {r / 255.0 * a, g / 255.0 * a, b / 255.0 * a, a};
}

Premul Over(const Premul& dst, const Premul& src) {
  // The destination shows through by 1 − source alpha.
  const double keep = 1.0 - src.a;
  return {src.r + dst.r * keep, src.g + dst.g * keep, src.b + dst.b * keep, src.a + dst.a * keep};
}

gfx::Image* RenderScene(const Scene& scene, int width, int height, int samples) {
  gfx::Image* image = gfx::CreateImage(width, height);
  if (!image) return nullptr;
  gfx::Pixel* pixels = gfx::ImagePixels(image);
  const double n = static_cast<double>(samples) * samples;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Premul sum;
      for (int s = 0; s < samples * samples; ++s) {
        // Samples a grid at (i + 0.5) / samples across the pixel: with samples = 2, the offsets
        // are 0.25 and 0.75 on each axis. s % samples is the column and s / samples the row.
        const Premul c = scene(x + (s % samples + 0.5) / samples, y + (s / samples + 0.5) / samples);
        sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
      }
      // Channels are averaged while premultiplied, then unpremultiplied once.
      pixels[static_cast<size_t>(y) * width + x] = ToPixel({sum.r / n, sum.g / n, sum.b / n, sum.a / n});
    }
  }
  return image;
}

Premul SampleCard(const PlacedCard& card, double x, double y) {
  double u = 0, v = 0;
  ToCardFrame(card, x, y, u, v);
  const double height = CardHeight(card);
  if (u < 0 || v < 0 || u >= card.width || v >= height) return {};
  // Card-frame coordinates are scaled to picture texel coordinates, so a picture of any resolution
  // fills the card's width.
  return Bilinear(card.picture, u / card.width * gfx::ImageWidth(card.picture),
                  v / height * gfx::ImageHeight(card.picture));
}

Premul CardShadow(const PlacedCard& card, double x, double y, double dx, double dy, double blur,
                  double strength) {
  double u = 0, v = 0;
  ToCardFrame(card, x - dx, y - dy, u, v);
  // The shadow shape is the card rectangle with a corner radius of 7% of its width, evaluated at
  // the point shifted back by (dx, dy).
  const double d = RoundRectDistance(u, v, card.width, CardHeight(card), card.width * 0.07);
  // t is 0.5 on the outline, 1 at blur/2 inside it and 0 at blur/2 outside. Smoothstep then shapes
  // the fade, so alpha on the edge is half of strength.
  const double t = std::clamp(0.5 - d / blur, 0.0, 1.0);
  return {0, 0, 0, strength * t * t * (3 - 2 * t)};
}

PlacedCard FanCard(const gfx::Image* picture, double pivotX, double pivotY, double width,
                   double degrees) {
  PlacedCard card{picture, 0, 0, width, degrees};
  // Example: at 0 degrees the centre sits 0.62 h above the pivot and the lower edge 0.5 h below
  // the centre, so the pivot lies 0.12 h below the card.
  const double reach = CardHeight(card) * 0.62;  // pivot below the card's lower edge
  card.cx = pivotX + reach * std::sin(Radians(degrees));
  card.cy = pivotY - reach * std::cos(Radians(degrees));
  return card;
}

double RoundRectDistance(double x, double y, double w, double h, double radius) {
  // Distance from the centre on each axis, minus the half-size shrunk by radius. Example: the
  // centre itself gives −min(w, h) / 2.
  const double qx = std::fabs(x - w / 2) - (w / 2 - radius);
  const double qy = std::fabs(y - h / 2) - (h / 2 - radius);
  const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
  // Outside, this is the distance to the inner rectangle; inside, the less negative axis value.
  // Subtracting radius then gives the rounded outline.
  return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

Premul TableColour(double t, double x, double y) {
  t = std::clamp(t, 0.0, 1.0);
  // Grain multiplies the colour by roughly 0.97 to 1.03: a fine noise of ±1.75% plus a coarse one
  // of ±1.25%, the coarse one offset by 31 along x.
  const double grain = 1.0 + 0.035 * (ValueNoise(x * 0.9, y * 0.9) - 0.5) +
                       0.025 * (ValueNoise(x * 0.17 + 31.0, y * 0.17) - 0.5);
  double c[3];
  for (int i = 0; i < 3; ++i) c[i] = (kTableTop[i] + (kTableBottom[i] - kTableTop[i]) * t) * grain;
  // The result is opaque.
  return Straight(c[0], c[1], c[2]);
}

}  // namespace velva::tools
