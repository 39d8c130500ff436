/*
 * Checks the projection of a SuperSprite3D quad. A quad sized 72 x 96 is placed at (x, y, z) and
 * turned about its centre, and its four corners are projected to the screen. The projection scales
 * by 577 / z about the screen origin, so depth 577 draws at nominal size. The tests also cover the
 * front-or-back test, the refusal of depths at or below zero, and real drawing through
 * SuperSprite3DDisplay. Each test calls SuperSprite3DInit before creating quads.
 */
#include "game/cards/super_sprite3d.h"

#include <gtest/gtest.h>

#include "platform/gfx/gfx.h"

using namespace velva::game;
namespace gfx = velva::gfx;

namespace {

// Makes a textureless 72 x 96 quad, then sets position and rotation before projecting, because the
// projected corners are read straight after the Project call.
SuperSprite3D* Placed(float x, float y, float z, float ax = 0, float ay = 0, float az = 0) {
  SuperSprite3D* r = SuperSprite3DCreate(nullptr, 72, 96);
  SuperSprite3DPosition(r, x, y, z);
  SuperSprite3DRotate(r, ax, ay, az);
  SuperSprite3DProject(r);
  return r;
}

}  // namespace

TEST(SuperSprite3D, DepthScalesAboutTheScreenOrigin) {
  SuperSprite3DInit();
  struct Case {
    float depth, scale;
  };
  // Scale is 577 / depth: 577 gives 1, 600 gives about 0.962, and 1154 gives 0.5, which puts the
  // left edge at (300 - 36) * 0.5 = 132.
  for (const Case c : {Case{577, 1.0f}, Case{600, 577.0f / 600.0f}, Case{1154, 0.5f}}) {
    const SuperSprite3D* r = Placed(300, 200, c.depth);
    const float left = (300 - 36) * c.scale, right = (300 + 36) * c.scale;
    const float top = (200 - 48) * c.scale, bottom = (200 + 48) * c.scale;
    // Corners run top-left, top-right, bottom-right, bottom-left, which is the order the projected
    // array must keep.
    const float expected[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(r->projected[i].sx, expected[i][0], 1e-3) << "depth " << c.depth << " corner " << i;
      EXPECT_NEAR(r->projected[i].sy, expected[i][1], 1e-3) << "depth " << c.depth << " corner " << i;
    }
    EXPECT_TRUE(SuperSprite3DFacesViewer(*r));
  }
}

TEST(SuperSprite3D, RotationsTurnAboutTheCentre) {
  SuperSprite3DInit();
  // Tilted: the top edge slopes down to the right (clockwise on screen).
  const SuperSprite3D* tilted = Placed(300, 200, 577, 0, 0, -25);
  // Screen y grows downward, so a -25 degree turn about z leaves the top-right corner lower than
  // the top-left one.
  EXPECT_GT(tilted->projected[1].sy, tilted->projected[0].sy);
  // The midpoint of a diagonal stays at x 300 under rotation only if the turn is about the quad's
  // centre.
  EXPECT_NEAR((tilted->projected[0].sx + tilted->projected[2].sx) / 2, 300.0f, 1e-3);
  EXPECT_TRUE(SuperSprite3DFacesViewer(*tilted));

  // Edge-on to the eye (centred on its axis), the quad is a vertical line.
  const SuperSprite3D* edgeOn = Placed(0, 200, 577, 0, 90, 0);
  // A 90 degree turn about y at x 0 puts every corner on the line x = 0, which projects to sx 0 at
  // any depth, while the top and bottom stay apart.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(edgeOn->projected[i].sx, 0.0f, 1e-3) << i;
  EXPECT_NE(edgeOn->projected[0].sy, edgeOn->projected[3].sy);
  // Turned 180 degrees about y, the quad shows its back and must not count as facing the viewer.
  EXPECT_FALSE(SuperSprite3DFacesViewer(*Placed(300, 200, 577, 0, 180, 0))) << "back side shows";

  const SuperSprite3D* full = Placed(300, 200, 577, 0, 0, 360);
  const SuperSprite3D* none = Placed(300, 200, 577);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(full->projected[i].sx, none->projected[i].sx, 1e-3);
    EXPECT_NEAR(full->projected[i].sy, none->projected[i].sy, 1e-3);
  }
}

TEST(SuperSprite3D, DepthZeroOrBelowIsNotDrawable) {
  SuperSprite3DInit();
  SuperSprite3D* r = Placed(100, 100, 577);
  // Keeps one corner from a good projection to check that a refused one leaves the corners
  // unchanged.
  const float kept = r->projected[0].sx;
  for (float z : {0.0f, -10.0f}) {
    SuperSprite3DPosition(r, 500, 500, z);
    // A depth of 0 would divide by zero and a negative depth would flip the image, so Project
    // returns false for both.
    EXPECT_FALSE(SuperSprite3DProject(r)) << "z = " << z;
    EXPECT_EQ(r->projected[0].sx, kept) << "a corner behind the eye moved";
  }
}

// Drawing for real: a white texture shows exactly its nominal rectangle at
// depth 577, the 0.962 one at 600, and nothing from behind or at z <= 0.
TEST(SuperSprite3D, DisplayCoversTheProjectedRectangleOnly) {
  SuperSprite3DInit();
  // An opaque white texture makes every covered screen pixel non-black.
  gfx::Sprite* texture = gfx::CreateSprite(72, 96, gfx::SPRITE_TEXTURE);
  std::fill_n(gfx::SpritePixels(texture), 72 * 96, gfx::RGBA(255, 255, 255, 255));
  gfx::Sprite3D* sprite = gfx::CreateSprite3D(texture);
  SuperSprite3D* r = SuperSprite3DCreate(sprite, 72, 96);
  // Point filtering keeps the edges hard, so pixels one step outside the rectangle stay black.
  gfx::Sprite3DQuality(gfx::FILTER_POINT);
  auto draw = [&](float z, float ay) {
    gfx::ClearScreen(gfx::RGB(0, 0, 0));
    SuperSprite3DRotate(r, 0, ay, 0);
    SuperSprite3DPosition(r, 400, 300, z);
    gfx::Start3D();
    SuperSprite3DDisplay(r, 255);
    gfx::Stop3D();
  };
  auto lit = [](int x, int y) { return (gfx::ScreenPixels()[y * 800 + x] & 0xffffff) != 0; };

  draw(577, 0);
  // At depth 577 the quad spans x 400 +/- 36 and y 300 +/- 48, which is 364..435 and 252..347
  // inclusive; the dark pixels are one step beyond each edge.
  EXPECT_TRUE(lit(364, 252));
  EXPECT_TRUE(lit(435, 347));
  EXPECT_FALSE(lit(363, 300));
  EXPECT_FALSE(lit(436, 300));
  EXPECT_FALSE(lit(400, 251));
  EXPECT_FALSE(lit(400, 348));

  draw(600, 0);  // 0.962: x 350.0 .. 419.2, y 242.4 .. 334.7
  EXPECT_TRUE(lit(351, 244));
  // The point (384, 340) lies below the shrunken bottom edge at 334.7.
  EXPECT_FALSE(lit(364 + 20, 340));
  EXPECT_FALSE(lit(421, 300));

  // The back side at 180 degrees, and the depths 0 and -5, must leave the centre black.
  for (auto [z, ay] : {std::pair{577.0f, 180.0f}, std::pair{0.0f, 0.0f}, std::pair{-5.0f, 0.0f}}) {
    draw(z, ay);
    EXPECT_FALSE(lit(400, 300)) << "z " << z << " angle " << ay;
  }
  gfx::FreeSprite3D(sprite);
  gfx::FreeSprite(texture);
}
