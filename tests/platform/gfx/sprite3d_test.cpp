// 3D sprites: exact coverage through the card perspective, culling, filtering,
// opacity, perspective-correct mapping and clipping at the surface edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/gfx/gfx.h"

using namespace velva::gfx;

namespace {

constexpr Color BG = RGB(0, 100, 0);

Color ScreenAt(int x, int y) { return ScreenPixels()[y * SCREEN_WIDTH + x] & 0xFFFFFF; }

// Bounding box and count of the pixels that differ from the background.
struct Coverage {
  int left = SCREEN_WIDTH, top = SCREEN_HEIGHT, right = -1, bottom = -1;
  long count = 0;
};
Coverage Measure() {
  Coverage c;
  for (int y = 0; y < SCREEN_HEIGHT; ++y)
    for (int x = 0; x < SCREEN_WIDTH; ++x)
      if (ScreenAt(x, y) != BG) {
        c.left = std::min(c.left, x), c.right = std::max(c.right, x);
        c.top = std::min(c.top, y), c.bottom = std::max(c.bottom, y);
        ++c.count;
      }
  return c;
}

class Sprite3DTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearScreen(BG);
    Sprite3DQuality(FILTER_POINT);
    ASSERT_TRUE(Start3D());
  }
  void TearDown() override {
    Stop3D();
    for (Sprite3D* q : quads_) FreeSprite3D(q);
    for (Sprite* s : sprites_) FreeSprite(s);
  }
  // Texture of w x h texels, all of one colour.
  Sprite3D* Flat(int w, int h, Color color) {
    Sprite* s = CreateSprite(w, h, SPRITE_TEXTURE);
    for (int i = 0; i < w * h; ++i) SpritePixels(s)[i] = color | 0xFF000000;
    sprites_.push_back(s);
    quads_.push_back(CreateSprite3D(s));
    return quads_.back();
  }
  // Texture from a row of texel colours.
  Sprite3D* Row(std::initializer_list<Color> texels) {
    Sprite* s = CreateSprite(int(texels.size()), 1, SPRITE_TEXTURE);
    int i = 0;
    for (Color c : texels) SpritePixels(s)[i++] = c | 0xFF000000;
    sprites_.push_back(s);
    quads_.push_back(CreateSprite3D(s));
    return quads_.back();
  }
  std::vector<Sprite*> sprites_;
  std::vector<Sprite3D*> quads_;
};

// Corners of a w x h card centred on (cx, cy) at depth z, projected with focal length 577.
Quad3D CardAtDepth(float cx, float cy, float w, float h, float z) {
  auto p = [z](float x, float y) { return Vertex3D{x * 577 / z, y * 577 / z, z}; };
  return {p(cx - w / 2, cy - h / 2), p(cx + w / 2, cy - h / 2), p(cx + w / 2, cy + h / 2),
          p(cx - w / 2, cy + h / 2)};
}

TEST_F(Sprite3DTest, AtDepth577ACardCoversExactlyItsRectangle) {
  Sprite3D* card = Flat(100, 150, RGB(230, 230, 230));
  Sprite3DQuality(FILTER_BILINEAR);
  TransformSprite3D(card, CardAtDepth(336, 248, 72, 96, 577));
  DisplaySprite3D(card, 0, 0, 255);
  Coverage c = Measure();
  EXPECT_EQ(c.left, 300);
  EXPECT_EQ(c.top, 200);
  EXPECT_EQ(c.right, 371);
  EXPECT_EQ(c.bottom, 295);
  EXPECT_EQ(c.count, 72L * 96);
}

TEST_F(Sprite3DTest, AtDepth600ACardShrinksToTheScaledRectangle) {
  Sprite3D* card = Flat(100, 150, RGB(230, 230, 230));
  const float cx = 336, cy = 248, k = 577.0f / 600.0f;
  TransformSprite3D(card, CardAtDepth(cx, cy, 72, 96, 600));
  DisplaySprite3D(card, 0, 0, 255);
  Coverage c = Measure();
  // Pixels whose centres lie inside the scaled rectangle.
  auto first = [](float edge) { return int(std::ceil(edge - 0.5f)); };
  EXPECT_EQ(c.left, first((cx - 36) * k));
  EXPECT_EQ(c.right, first((cx + 36) * k) - 1);
  EXPECT_EQ(c.top, first((cy - 48) * k));
  EXPECT_EQ(c.bottom, first((cy + 48) * k) - 1);
  EXPECT_EQ(c.count, long(c.right - c.left + 1) * (c.bottom - c.top + 1));
  EXPECT_NEAR((c.left + c.right + 1) / 2.0, cx * k, 1.0);
}

TEST_F(Sprite3DTest, CounterClockwiseCornersAreCulled) {
  Sprite3D* card = Flat(8, 8, RGB(255, 255, 255));
  // Mirrored left to right, as a card turned 180 degrees about its vertical axis.
  TransformSprite3D(card, 50, 10, 10, 10, 10, 50, 50, 50);
  DisplaySprite3D(card, 0, 0, 255);
  EXPECT_EQ(Measure().count, 0);
  TransformSprite3D(card, 10, 10, 50, 10, 50, 50, 10, 50);
  DisplaySprite3D(card, 0, 0, 255);
  EXPECT_EQ(Measure().count, 40L * 40);
}

TEST_F(Sprite3DTest, DegenerateAndBehindTheEyeDrawNothing) {
  Sprite3D* card = Flat(8, 8, RGB(255, 255, 255));
  TransformSprite3D(card, 30, 10, 30, 10, 30, 50, 30, 50);  // turned 90 degrees: a line
  DisplaySprite3D(card, 0, 0, 255);
  TransformSprite3D(card, Quad3D{{{10, 10, 0}, {50, 10, 0}, {50, 50, 0}, {10, 50, 0}}});
  DisplaySprite3D(card, 0, 0, 255);
  EXPECT_EQ(Measure().count, 0);
}

TEST_F(Sprite3DTest, FilteringSamplesTexelsOrBetweenThem) {
  // Two equal texel rows: screen rows 1 and 2 sample between them, rows 0 and 3
  // lie beyond the texel centres; all must show the same horizontal mix.
  Sprite* tex = CreateSprite(2, 2, SPRITE_TEXTURE);
  const Color left = RGB(40, 0, 0) | 0xFF000000, right = RGB(200, 0, 0) | 0xFF000000;
  for (int i : {0, 2}) SpritePixels(tex)[i] = left, SpritePixels(tex)[i + 1] = right;
  sprites_.push_back(tex);
  quads_.push_back(CreateSprite3D(tex));
  ZoomSprite3D(quads_.back(), 4, 4);
  DisplaySprite3D(quads_.back(), 0, 0, 255);
  const int point[4] = {40, 40, 200, 200};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(ScreenAt(x, y), RGB(point[x], 0, 0)) << "point " << x << "," << y;
  Sprite3DQuality(FILTER_BILINEAR);
  DisplaySprite3D(quads_.back(), 0, 0, 255);
  const int smooth[4] = {40, 80, 160, 200};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_NEAR(Red(ScreenAt(x, y)), smooth[x], 1) << "bilinear " << x << "," << y;
}

TEST_F(Sprite3DTest, BilinearMixesRowsToo) {
  Sprite* tex = CreateSprite(1, 2, SPRITE_TEXTURE);
  SpritePixels(tex)[0] = RGB(0, 40, 0) | 0xFF000000;
  SpritePixels(tex)[1] = RGB(0, 200, 0) | 0xFF000000;
  sprites_.push_back(tex);
  quads_.push_back(CreateSprite3D(tex));
  Sprite3DQuality(FILTER_BILINEAR);
  ZoomSprite3D(quads_.back(), 3, 4);
  DisplaySprite3D(quads_.back(), 0, 0, 255);
  const int smooth[4] = {40, 80, 160, 200};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_NEAR(Green(ScreenAt(x, y)), smooth[y], 1) << x << "," << y;
}

TEST_F(Sprite3DTest, KeyTexelsStayTransparentUnderBothFilters) {
  Sprite3D* row = Row({RGB(0, 0, 0), RGB(200, 0, 0)});
  for (int filter : {FILTER_POINT, FILTER_BILINEAR}) {
    ClearScreen(BG);
    Sprite3DQuality(filter);
    ZoomSprite3D(row, 4, 1);
    DisplaySprite3D(row, 0, 0, 255);
    EXPECT_EQ(ScreenAt(0, 0), BG) << "filter " << filter;
    EXPECT_EQ(ScreenAt(3, 0), RGB(200, 0, 0)) << "filter " << filter;
    // Between a keyed and a red texel the background shows through, never black.
    EXPECT_GE(Green(ScreenAt(1, 0)) + Red(ScreenAt(1, 0)), 99) << "filter " << filter;
  }
}

// Flat quads wide enough to be filled four pixels at a time, against a float
// reference of both filters: random texels with keyed ones among them, edges that
// clamp, turned by 0, 90 and 180 degrees (texture rows along the screen rows,
// across them, and backwards), opaque and translucent.
TEST_F(Sprite3DTest, FlatQuadsMatchAFloatReference) {
  const int tw = 23, th = 5;
  const float x0 = 10.3f, x1 = 41.7f, y0 = 20.2f, y1 = 27.9f;  // no pixel centre on an edge
  Sprite* tex = CreateSprite(tw, th, SPRITE_TEXTURE);
  TransparentSpriteColor(tex, RGB(255, 0, 255));
  uint32_t seed = 12345;
  for (int i = 0; i < tw * th; ++i) {
    seed = seed * 1103515245u + 12345u;
    Color c = (seed >> 8) % 5 == 0 ? RGB(255, 0, 255) : (seed >> 4) & 0xFFFFFF;
    SpritePixels(tex)[i] = c | 0xFF000000;
  }
  sprites_.push_back(tex);
  quads_.push_back(CreateSprite3D(tex));
  // Channel ch of the texel mix at (u, v) in texels, as premultiplied value and alpha.
  auto texel = [&](int x, int y, int ch) {
    Color c = SpritePixels(tex)[std::clamp(y, 0, th - 1) * tw + std::clamp(x, 0, tw - 1)] & 0xFFFFFF;
    if (c == RGB(255, 0, 255)) return 0.0;
    return ch == 3 ? 255.0 : double((c >> (8 * ch)) & 255);
  };
  bool bilinear = true;
  auto mix = [&](double u, double v, int ch) {
    if (!bilinear) return texel(int(std::floor(u)), int(std::floor(v)), ch);
    double fu = u - 0.5, fv = v - 0.5;
    int x = int(std::floor(fu)), y = int(std::floor(fv));
    double ax = fu - x, ay = fv - y;
    return (texel(x, y, ch) * (1 - ax) + texel(x + 1, y, ch) * ax) * (1 - ay) +
           (texel(x, y + 1, ch) * (1 - ax) + texel(x + 1, y + 1, ch) * ax) * ay;
  };
  for (int filter : {FILTER_POINT, FILTER_BILINEAR})
    for (int turn : {0, 90, 180})
      for (int opacity : {255, 160}) {
        bilinear = filter == FILTER_BILINEAR;
        Sprite3DQuality(filter);
        ClearScreen(BG);
        const Vertex3D tl{x0, y0, 600}, tr{x1, y0, 600}, br{x1, y1, 600}, bl{x0, y1, 600};
        TransformSprite3D(quads_.back(), turn == 0    ? Quad3D{{tl, tr, br, bl}}
                                         : turn == 90 ? Quad3D{{bl, tl, tr, br}}
                                                      : Quad3D{{br, bl, tl, tr}});
        DisplaySprite3D(quads_.back(), 0, 0, opacity);
        for (int y = 18; y < 30; ++y)
          for (int x = 8; x < 44; ++x) {
            double px = x + 0.5, py = y + 0.5;
            bool inside = px >= x0 && px < x1 && py >= y0 && py < y1;
            double across = (px - x0) / (x1 - x0), down = (py - y0) / (y1 - y0);
            double u = across * tw, v = down * th;
            if (turn == 90) u = (1 - down) * tw, v = across * th;
            if (turn == 180) u = tw - u, v = th - v;
            auto nearEdge = [](double t) { return std::abs(t - std::round(t)) < 0.01; };
            if (!bilinear && (nearEdge(u) || nearEdge(v))) continue;  // either texel is right
            double alpha = inside ? mix(u, v, 3) / 255 * opacity / 255 : 0;
            for (int ch = 0; ch < 3; ++ch) {
              double src = inside ? mix(u, v, ch) * opacity / 255 : 0;
              double expected = src + ((BG >> (8 * ch)) & 255) * (1 - alpha);
              ASSERT_NEAR(double((ScreenAt(x, y) >> (8 * ch)) & 255), expected, 2.5)
                  << "filter " << filter << " turn " << turn << " opacity " << opacity << " at " << x
                  << "," << y << " ch " << ch;
            }
          }
      }
}

TEST_F(Sprite3DTest, OpacityBlendsWithTheSurface) {
  struct Case { int opacity; Color expected; } cases[] = {
      {255, RGB(200, 0, 0)}, {128, RGB(100, 50, 0)}, {51, RGB(40, 80, 0)}, {0, BG}};
  Sprite3D* quad = Flat(2, 2, RGB(200, 0, 0));
  for (const Case& c : cases) {
    ClearScreen(BG);
    DisplaySprite3D(quad, 5, 5, c.opacity);
    EXPECT_EQ(ScreenAt(6, 6), c.expected) << "opacity " << c.opacity;
  }
}

TEST_F(Sprite3DTest, MappingIsPerspectiveCorrect) {
  // Left half red, right half blue; the right edge is three times as far away, so
  // the texture's middle lands at three quarters of the width, not at half.
  Sprite3D* quad = Row({RGB(255, 0, 0), RGB(0, 0, 255)});
  TransformSprite3D(quad, Quad3D{{{0, 0, 1}, {100, 0, 3}, {100, 10, 3}, {0, 10, 1}}});
  DisplaySprite3D(quad, 0, 0, 255);
  EXPECT_EQ(ScreenAt(50, 5), RGB(255, 0, 0));
  EXPECT_EQ(ScreenAt(73, 5), RGB(255, 0, 0));
  EXPECT_EQ(ScreenAt(77, 5), RGB(0, 0, 255));
}

TEST_F(Sprite3DTest, OffsetMovesTheCorners) {
  Sprite3D* quad = Flat(4, 4, RGB(9, 9, 9));
  ZoomSprite3D(quad, 10, 20);
  DisplaySprite3D(quad, 100, 50, 255);
  Coverage c = Measure();
  EXPECT_EQ(c.left, 100);
  EXPECT_EQ(c.top, 50);
  EXPECT_EQ(c.right, 109);
  EXPECT_EQ(c.bottom, 69);
}

TEST_F(Sprite3DTest, DrawsOnlyInsideAScene) {
  Sprite3D* quad = Flat(4, 4, RGB(9, 9, 9));
  EXPECT_FALSE(Start3D());  // already open
  Stop3D();
  DisplaySprite3D(quad, 0, 0, 255);
  EXPECT_EQ(Measure().count, 0);
  ASSERT_TRUE(Start3D());
  DisplaySprite3D(quad, 0, 0, 255);
  EXPECT_EQ(Measure().count, 16);
}

TEST_F(Sprite3DTest, ClippedAtEverySurfaceEdge) {
  Sprite3D* quad = Flat(16, 16, RGB(255, 255, 255));
  for (int filter : {FILTER_POINT, FILTER_BILINEAR}) {
    Sprite3DQuality(filter);
    ClearScreen(BG);
    // Tilted and in perspective, reaching past all four edges.
    TransformSprite3D(quad, Quad3D{{{-500, -400, 1}, {1300, -300, 2}, {1200, 1000, 2}, {-400, 900, 1}}});
    DisplaySprite3D(quad, 0, 0, 200);
    EXPECT_EQ(Measure().count, long(SCREEN_WIDTH) * SCREEN_HEIGHT) << "filter " << filter;
    ClearScreen(BG);
    ZoomSprite3D(quad, 50, 50);
    for (int x : {-25, 775, -1000000, 2000000}) DisplaySprite3D(quad, x, x == -25 ? 575 : -25, 255);
    Coverage c = Measure();
    EXPECT_EQ(c.count, 2L * 25 * 25) << "filter " << filter;
    // Wild corners must neither crash nor write outside the surface.
    const float huge = 1e30f, nan = std::nanf("");
    TransformSprite3D(quad, Quad3D{{{-huge, -huge, 1}, {huge, -huge, 1e-30f}, {huge, huge, 1}, {-huge, huge, 1}}});
    DisplaySprite3D(quad, 0, 0, 128);
    TransformSprite3D(quad, Quad3D{{{0, 0, 1}, {nan, 0, 1}, {800, 600, 1}, {0, 600, 1}}});
    DisplaySprite3D(quad, 0, 0, 255);
    TransformSprite3D(quad, Quad3D{{{0, 0, 1}, {800, 0, 1}, {800, 0.001f, 1}, {0, 0.001f, 1}}});
    DisplaySprite3D(quad, 0, 0, 255);  // a sliver: enormous texel steps
    TransformSprite3D(quad, Quad3D{{{0, 0, 1}, {0.001f, 0, 1}, {0.001f, 600, 1}, {0, 600, 1}}});
    DisplaySprite3D(quad, 0, 0, 160);  // the same across the rows
  }
}

}  // namespace
