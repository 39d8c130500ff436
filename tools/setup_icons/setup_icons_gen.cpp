// Draws the installer's and the uninstaller's built-in icons (a carton with an
// arrow going in, or coming out) with anti-aliased convex shapes and writes
// them as PNG files with alpha. Run by hand when the artwork changes:
//   setup_icons_gen setup_common/assets
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/gfx/image.h"

namespace velva::tools {
namespace {

struct Point {
  double x, y;  // 0..1 across the icon, y down
};
using Polygon = std::vector<Point>;  // convex, clockwise on screen

struct Rgb {
  double r, g, b;
};

// Signed distance to a convex polygon: negative inside.
double Distance(const Polygon& poly, Point p) {
  double d = -1e9;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Point a = poly[i], b = poly[(i + 1) % poly.size()];
    const double ex = b.x - a.x, ey = b.y - a.y, len = std::hypot(ex, ey);
    d = std::max(d, ((p.x - a.x) * ey - (p.y - a.y) * ex) / len);
  }
  return d;
}

// A layer is a union of convex parts, filled and outlined.
struct Layer {
  std::vector<Polygon> parts;
  Rgb fill, line;
};

double LayerDistance(const Layer& layer, Point p) {
  double d = 1e9;
  for (const Polygon& part : layer.parts) d = std::min(d, Distance(part, p));
  return d;
}

Polygon Rect(double x0, double y0, double x1, double y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

std::vector<Layer> Carton(bool arrowIn) {
  const Rgb outline{92, 58, 26};
  Layer lid{{{{0.10, 0.46}, {0.24, 0.34}, {0.94, 0.34}, {0.84, 0.46}}}, {232, 196, 132}, outline};
  Layer front{{Rect(0.10, 0.46, 0.84, 0.94)}, {204, 152, 86}, outline};
  Layer side{{{{0.84, 0.46}, {0.94, 0.34}, {0.94, 0.82}, {0.84, 0.94}}}, {170, 122, 64}, outline};
  Layer arrow;
  if (arrowIn) {
    arrow = {{Rect(0.41, 0.02, 0.61, 0.40), {{0.24, 0.36}, {0.78, 0.36}, {0.51, 0.66}}},
             {52, 168, 72}, {18, 84, 32}};
  } else {
    arrow = {{Rect(0.41, 0.28, 0.61, 0.66), {{0.51, 0.00}, {0.78, 0.32}, {0.24, 0.32}}},
             {214, 52, 44}, {112, 20, 16}};
  }
  return {lid, front, side, arrow};
}

// Colour of one sample: the topmost layer covering it, or nothing.
bool Sample(const std::vector<Layer>& layers, Point p, double border, Rgb& out) {
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    const double d = LayerDistance(*it, p);
    if (d < 0) {
      out = d < -border ? it->fill : it->line;
      return true;
    }
  }
  return false;
}

// 4 x 4 samples per pixel; colours averaged over the covered samples.
std::vector<gfx::Pixel> Render(const std::vector<Layer>& layers, int size) {
  std::vector<gfx::Pixel> pixels(static_cast<size_t>(size) * size);
  const double border = 1.1 / size;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double r = 0, g = 0, b = 0;
      int covered = 0;
      for (int s = 0; s < 16; ++s) {
        Rgb c{};
        const Point p{(x + (s % 4 + 0.5) / 4) / size, (y + (s / 4 + 0.5) / 4) / size};
        if (!Sample(layers, p, border, c)) continue;
        r += c.r, g += c.g, b += c.b, ++covered;
      }
      if (covered == 0) continue;
      pixels[static_cast<size_t>(y) * size + x] =
          gfx::RGBA(int(r / covered + 0.5), int(g / covered + 0.5), int(b / covered + 0.5),
                    covered * 255 / 16);
    }
  return pixels;
}

bool Write(const std::string& folder, const char* name, bool arrowIn, int size) {
  const std::vector<gfx::Pixel> pixels = Render(Carton(arrowIn), size);
  const std::string path = folder + "/" + name;
  if (gfx::WritePng(path, pixels.data(), size, size, size, true)) return true;
  std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return false;
}

}  // namespace
}  // namespace velva::tools

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: setup_icons_gen OUTPUT_DIR\n");
    return 2;
  }
  using velva::tools::Write;
  const bool ok = Write(argv[1], "installer_32.png", true, 32) &&
                  Write(argv[1], "installer_16.png", true, 16) &&
                  Write(argv[1], "uninstaller_32.png", false, 32);
  return ok ? 0 : 1;
}
