/*
 * Keeps every SuperSprite3D record in a list of unique pointers, so returned pointers stay valid
 * as the list grows, until SuperSprite3DInit clears it. Rotate and Position only store the angles
 * and the centre. Project builds translation times rotation, moves the four local corners by it
 * and divides by depth. Display hands those corners to the platform sprite as its quad.
 */
#include "game/cards/super_sprite3d.h"

#include <cmath>
#include <memory>
#include <vector>

#include "platform/gfx/sprite3d.h"

namespace velva::game {

namespace {

std::vector<std::unique_ptr<SuperSprite3D>> records;

constexpr float kDegreesToRadians = 3.1415927f / 180.0f;

SuperSpriteMatrix Identity() {
  SuperSpriteMatrix m{};
  for (int i = 0; i < 4; ++i) m[i][i] = 1.0f;
  return m;
}

SuperSpriteMatrix Translation(const SuperSpriteVec& p) {
  SuperSpriteMatrix m = Identity();
  // The offset goes in the last column: points are column vectors, so m * v adds the position.
  m[0][3] = p.x;
  m[1][3] = p.y;
  m[2][3] = p.z;
  return m;
}

// Rotation about x by a, y by b, z by c, in the layout the projection expects.
SuperSpriteMatrix Rotation(const SuperSpriteVec& angles) {
  const float sa = std::sin(angles.x), ca = std::cos(angles.x);
  const float sb = std::sin(angles.y), cb = std::cos(angles.y);
  const float sc = std::sin(angles.z), cc = std::cos(angles.z);
  SuperSpriteMatrix m = Identity();
  // With only a z angle the first two rows are (cos, sin) and (-sin, cos), so a point at (1, 0)
  // turned 90 degrees goes to (0, -1), upward on a y-down screen.
  m[0] = {cb * cc, cb * sc, -sb, 0.0f};
  m[1] = {sa * sb * cc - ca * sc, sa * sb * sc + ca * cc, sa * cb, 0.0f};
  m[2] = {ca * sb * cc + sa * sc, ca * sb * sc - sa * cc, ca * cb, 0.0f};
  return m;
}

SuperSpriteMatrix Multiply(const SuperSpriteMatrix& a, const SuperSpriteMatrix& b) {
  SuperSpriteMatrix m{};
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 4; ++k)
      for (int i = 0; i < 4; ++i) m[r][k] += a[r][i] * b[i][k];
  return m;
}

}  // namespace

void SuperSprite3DInit() { records.clear(); }

SuperSprite3D* SuperSprite3DCreate(gfx::Sprite3D* sprite, int32_t width, int32_t height) {
  auto record = std::make_unique<SuperSprite3D>();
  record->sprite = sprite;
  record->width = width;
  record->height = height;
  const float w = width / 2.0f, h = height / 2.0f;
  record->local = {{{-w, -h, 0.0f}, {w, -h, 0.0f}, {w, h, 0.0f}, {-w, h, 0.0f}}};
  record->combined = record->rotation = record->translation = Identity();
  records.push_back(std::move(record));
  return records.back().get();
}

void SuperSprite3DRotate(SuperSprite3D* record, float angleX, float angleY, float angleZ) {
  if (!record) return;
  record->angles = {angleX * kDegreesToRadians, angleY * kDegreesToRadians,
                    angleZ * kDegreesToRadians};
}

void SuperSprite3DPosition(SuperSprite3D* record, float x, float y, float z) {
  if (!record) return;
  record->position = {x, y, z};
}

bool SuperSprite3DProject(SuperSprite3D* record) {
  if (!record) return false;
  record->translation = Translation(record->position);
  record->rotation = Rotation(record->angles);
  // Rotation is applied first and translation second, so the quad turns about its own centre.
  record->combined = Multiply(record->translation, record->rotation);
  const SuperSpriteMatrix& m = record->combined;
  for (int i = 0; i < 4; ++i) {
    const SuperSpriteVec& v = record->local[i];
    SuperSpriteCorner& c = record->projected[i];
    c.X = m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z + m[0][3];
    c.Y = m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z + m[1][3];
    c.Z = m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z + m[2][3];
    if (c.Z > 0.0f) {  // a corner behind the eye keeps its last screen place
      // Worked: an unrotated 72 x 96 quad centred at (136, 148, 600) puts its top-left corner at X
      // 100, Y 100, so sx = 100 * 577 / 600, about 96.2.
      c.sx = c.X * SUPER_SPRITE_FOCAL / c.Z;
      c.sy = c.Y * SUPER_SPRITE_FOCAL / c.Z;
    }
  }
  // Only the centre's depth decides; single corners may still lie behind the eye.
  return record->position.z > 0.0f;
}

bool SuperSprite3DFacesViewer(const SuperSprite3D& record) {
  // Twice the signed area with y pointing down: positive when clockwise on screen.
  float area = 0.0f;
  for (int i = 0; i < 4; ++i) {
    const SuperSpriteCorner& a = record.projected[i];
    const SuperSpriteCorner& b = record.projected[(i + 1) % 4];
    area += a.sx * b.sy - b.sx * a.sy;
  }
  // Unrotated, the corners run top-left, top-right, bottom-right, bottom-left and give a positive
  // sum; a half turn about y reverses that order and the sign.
  return area > 0.0f;
}

void SuperSprite3DDisplay(SuperSprite3D* record, int32_t opacity) {
  if (!SuperSprite3DProject(record) || !record->sprite) return;
  gfx::Quad3D quad;
  for (int i = 0; i < 4; ++i) {
    const SuperSpriteCorner& c = record->projected[i];
    quad[i] = {c.sx, c.sy, c.Z};
  }
  gfx::TransformSprite3D(record->sprite, quad);
  // The quad already carries the position, so the sprite is shown at (0, 0).
  gfx::DisplaySprite3D(record->sprite, 0, 0, opacity);
}

}  // namespace velva::game
