// Draws the card artwork with anti-aliased vector shapes and writes the four
// PNG files (8-bit alpha) that the game embeds: the big and small suit-symbol
// sheets, the blank face and the back. Usage: card_assets_gen OUTPUT_DIR
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;  // 0..255, straight alpha
};

struct Picture {
  int width = 0, height = 0;
  std::vector<Rgba> px;
  Picture(int w, int h) : width(w), height(h), px(static_cast<size_t>(w) * h) {}
  Rgba& at(int x, int y) { return px[static_cast<size_t>(y) * width + x]; }
};

// Point-in-shape test in the shape's own coordinates: x right, y up, the
// symbol spanning roughly -1..1 in both directions.
using Shape = std::function<bool(double, double)>;

constexpr int kSamples = 8;  // per axis: 64 coverage samples per pixel

// "Over" compositing of a colour with the given coverage onto a pixel.
void Blend(Rgba& dst, float r, float g, float b, float coverage) {
  const float a = coverage * 255.0f;
  const float outA = a + dst.a * (1.0f - coverage);
  if (outA <= 0.0f) return;
  const float keep = dst.a * (1.0f - coverage);
  dst.r = (r * a + dst.r * keep) / outA;
  dst.g = (g * a + dst.g * keep) / outA;
  dst.b = (b * a + dst.b * keep) / outA;
  dst.a = outA;
}

// Fills `shape` into the cell (cx, cy, cw, ch) of the picture; the shape's
// box (-sx..sx, -sy..sy) maps onto the cell minus a margin, keeping the aspect.
void FillShape(Picture& pic, int cx, int cy, int cw, int ch, const Shape& shape, double halfW,
               double halfH, float r, float g, float b) {
  const double margin = std::max(1.0, cw * 0.06);
  const double scale = std::min((cw - 2 * margin) / (2 * halfW), (ch - 2 * margin) / (2 * halfH));
  const double midX = cx + cw / 2.0, midY = cy + ch / 2.0;
  for (int y = cy; y < cy + ch; ++y) {
    for (int x = cx; x < cx + cw; ++x) {
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const double px = x + (sx + 0.5) / kSamples, py = y + (sy + 0.5) / kSamples;
          if (shape((px - midX) / scale, -(py - midY) / scale)) ++hits;
        }
      }
      if (hits > 0) Blend(pic.at(x, y), r, g, b, hits / float(kSamples * kSamples));
    }
  }
}

bool InDisc(double x, double y, double cx, double cy, double r) {
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// Slightly concave sides read as a playing-card diamond rather than a square.
bool Diamond(double x, double y) {
  const double p = 0.88;
  return std::pow(std::fabs(x) / 0.78, p) + std::pow(std::fabs(y), p) <= 1.0;
}

// Classic implicit heart, shifted so its box is centred.
bool Heart(double x, double y) {
  x *= 1.18;
  y = y * 1.18 + 0.12;
  const double a = x * x + y * y - 1.0;
  return a * a * a - x * x * y * y * y <= 0.0;
}

// Stem with a flared foot, shared by spade and club: its sides are arcs
// bending inwards. Spans y from `top` down to -1.
bool Stem(double x, double y, double top, double foot) {
  if (y > top || y < -1.0) return false;
  const double t = (top - y) / (top + 1.0);  // 0 at the top, 1 at the foot
  const double half = 0.06 + foot * t * t * t;
  return std::fabs(x) <= half;
}

bool Spade(double x, double y) {
  // An upside-down heart for the blade, raised to leave room for the stem.
  const double hx = x * 1.22, hy = -(y - 0.22) * 1.22 + 0.12;
  const double a = hx * hx + hy * hy - 1.0;
  if (a * a * a - hx * hx * hy * hy * hy <= 0.0) return true;
  return Stem(x, y, -0.2, 0.34);
}

bool Club(double x, double y) {
  const double r = 0.37;
  if (InDisc(x, y, 0.0, 0.58, r) || InDisc(x, y, -0.45, -0.06, r) ||
      InDisc(x, y, 0.45, -0.06, r))
    return true;
  if (InDisc(x, y, 0.0, 0.12, 0.2)) return true;  // fills the gap between the leaves
  return Stem(x, y, 0.1, 0.32);
}

constexpr float kRed[3] = {214, 18, 34};
constexpr float kBlack[3] = {22, 22, 26};  // never exact black: that is the sprite colour key

// A 2 x 2 sheet: diamond, heart / spade, club.
Picture SuitSheet(int cellW, int cellH) {
  Picture pic(cellW * 2, cellH * 2);
  for (auto& p : pic.px) p = {0, 0, 0, 0};
  FillShape(pic, 0, 0, cellW, cellH, Diamond, 0.78, 1.0, kRed[0], kRed[1], kRed[2]);
  FillShape(pic, cellW, 0, cellW, cellH, Heart, 1.0, 1.0, kRed[0], kRed[1], kRed[2]);
  FillShape(pic, 0, cellH, cellW, cellH, Spade, 0.95, 1.0, kBlack[0], kBlack[1], kBlack[2]);
  FillShape(pic, cellW, cellH, cellW, cellH, Club, 0.85, 1.0, kBlack[0], kBlack[1], kBlack[2]);
  return pic;
}

// Signed distance to a rounded rectangle (negative inside), pixel units.
double RoundRectDistance(double x, double y, double w, double h, double radius) {
  const double qx = std::fabs(x - w / 2) - (w / 2 - radius);
  const double qy = std::fabs(y - h / 2) - (h / 2 - radius);
  const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
  return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

constexpr double kCornerRadius = 7.0;

// A card-shaped picture: transparent outside, a 1-pixel exact-black outline,
// and `inside(x, y, depth)` giving the colour at `depth` pixels in from the edge.
Picture CardShape(int w, int h, const std::function<Rgba(double, double, double)>& inside) {
  Picture pic(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float r = 0, g = 0, b = 0;
      int covered = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const double px = x + (sx + 0.5) / kSamples, py = y + (sy + 0.5) / kSamples;
          const double depth = -RoundRectDistance(px, py, w, h, kCornerRadius);
          if (depth < 0) continue;
          ++covered;
          if (depth < 1.0) continue;  // the outline: black
          const Rgba c = inside(x + 0.5, y + 0.5, depth - 1.0);
          r += c.r, g += c.g, b += c.b;
        }
      }
      // Outside pixels stay (0, 0, 0, 0); edge pixels are opaque so that a plain
      // copy (alpha dropped) keys out exactly the black ones.
      Rgba& p = pic.at(x, y);
      if (covered == 0) continue;
      const float n = float(kSamples * kSamples);
      p = {r / n, g / n, b / n, covered == kSamples * kSamples ? 255.0f : 255.0f * covered / n};
      if (covered < kSamples * kSamples) p = {0, 0, 0, 255.0f * covered / n};
    }
  }
  return pic;
}

Rgba Grey(float v) { return {v, v, v, 255}; }

// The soft inner bevel of the face: darker next to the outline, then white.
Rgba FaceColour(double, double, double depth) {
  if (depth < 1.0) return Grey(159);
  if (depth < 2.0) return Grey(237);
  if (depth < 3.0) return Grey(249);
  return Grey(255);
}

// Smooth value noise and its fractal sum, deterministic.
double Hash(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return ((h ^ (h >> 16)) & 0xffff) / 65535.0;
}

double ValueNoise(double x, double y) {
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  const double fx = x - ix, fy = y - iy;
  const double ux = fx * fx * (3 - 2 * fx), uy = fy * fy * (3 - 2 * fy);
  const double a = Hash(ix, iy), b = Hash(ix + 1, iy), c = Hash(ix, iy + 1), d = Hash(ix + 1, iy + 1);
  return a + (b - a) * ux + (c - a) * uy + (a - b - c + d) * ux * uy;
}

double Fbm(double x, double y) {
  double sum = 0, amp = 0.5;
  for (int i = 0; i < 5; ++i) {
    sum += amp * ValueNoise(x, y);
    x *= 2.03, y *= 2.03, amp *= 0.5;
  }
  return sum;
}

// Marble: thin dark veins where a turbulent sine crosses zero, over a softly
// clouded ground; two vein systems at different angles give it depth.
double Veins(double x, double y, double ax, double ay, double bend, double seed) {
  const double turb = Fbm(x / 22.0 + seed, y / 22.0 - seed);
  const double v = std::fabs(std::sin(x * ax + y * ay + turb * bend));
  return 1.0 - std::pow(v, 0.3);  // 1 on a vein, falling off fast
}

Rgba BackColour(double x, double y, double depth) {
  if (depth < 1.0) return {176, 120, 130, 255};  // a darker rim gives the back an edge
  const double cloud = Fbm(x / 30.0 + 7.3, y / 30.0 + 1.9);
  const double veins = std::max(Veins(x, y, 0.045, 0.03, 8.0, 0.0),
                                0.6 * Veins(x, y, -0.02, 0.05, 6.0, 13.7));
  const double shade = 0.7 * veins + 0.5 * (cloud - 0.5);
  Rgba c{float(243 - 60 * shade), float(220 - 84 * shade), float(224 - 80 * shade), 255};
  // A thin inset frame makes the marbled field read as a card back.
  if (std::fabs(depth - 5.5) < 0.75) c = {186, 122, 136, 255};
  return c;
}

bool WritePng(const std::string& path, Picture& pic) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, pic.width, pic.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  std::vector<uint8_t> row(static_cast<size_t>(pic.width) * 4);
  auto clamp = [](float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
  for (int y = 0; y < pic.height; ++y) {
    for (int x = 0; x < pic.width; ++x) {
      const Rgba& p = pic.at(x, y);
      const bool clear = clamp(p.a) == 0;  // fully transparent pixels carry black
      row[x * 4 + 0] = clear ? 0 : clamp(p.r);
      row[x * 4 + 1] = clear ? 0 : clamp(p.g);
      row[x * 4 + 2] = clear ? 0 : clamp(p.b);
      row[x * 4 + 3] = clamp(p.a);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  Picture big = SuitSheet(53, 69);
  Picture small = SuitSheet(26, 34);
  Picture blank = CardShape(100, 150, FaceColour);
  Picture back = CardShape(100, 150, BackColour);
  const bool ok = WritePng(dir + "/big_suits.png", big) && WritePng(dir + "/small_suits.png", small) &&
                  WritePng(dir + "/card_blank.png", blank) && WritePng(dir + "/card_back.png", back);
  if (!ok) std::fprintf(stderr, "could not write the pictures into %s\n", dir.c_str());
  return ok ? 0 : 1;
}
