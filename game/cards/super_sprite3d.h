// Flat textured quads placed in space: size, position, three rotation angles,
// a fixed perspective (focal length 577, centre at the surface's top-left) and
// an invisible back side. The layer owns every record it creates.
#pragma once

#include <array>
#include <cstdint>

namespace velva::gfx {
class Sprite3D;
}

namespace velva::game {

constexpr float SUPER_SPRITE_FOCAL = 577.0f;  // depth at which a quad shows its nominal size

struct SuperSpriteCorner {
  float X = 0, Y = 0, Z = 0;   // after rotation and translation
  float sx = 0, sy = 0;        // projected surface pixels
};

struct SuperSpriteVec {
  float x = 0, y = 0, z = 0;
};

using SuperSpriteMatrix = std::array<std::array<float, 4>, 4>;  // row-major

struct SuperSprite3D {
  gfx::Sprite3D* sprite = nullptr;              // not owned; null draws nothing
  int32_t width = 0, height = 0;                // pixels at depth 577
  std::array<SuperSpriteCorner, 4> projected{}; // top-left, top-right, bottom-right, bottom-left
  std::array<SuperSpriteVec, 4> local{};        // the quad around its centre
  SuperSpriteMatrix combined{};                 // translation * rotation
  SuperSpriteMatrix rotation{};
  SuperSpriteMatrix translation{};
  SuperSpriteVec position;                      // centre; z is depth, larger is farther
  SuperSpriteVec angles;                        // radians about x, y, z
};

// Empties the record list; once at start-up before any record is made.
// Records made before are destroyed.
void SuperSprite3DInit();

// New record over `sprite` (may be null) of width x height pixels, centred at
// the origin, unrotated; owned by the layer, lives until the next Init.
SuperSprite3D* SuperSprite3DCreate(gfx::Sprite3D* sprite, int32_t width, int32_t height);

// Angles in degrees, kept in radians. Positive z turns counter-clockwise on screen.
void SuperSprite3DRotate(SuperSprite3D* record, float angleX, float angleY, float angleZ);
void SuperSprite3DPosition(SuperSprite3D* record, float x, float y, float z);

// Rebuilds the matrices and projects the corners; corners with Z <= 0 keep
// their previous screen position. Returns true when the quad may be drawn
// (position z above 0). Display calls this; tests call it directly.
bool SuperSprite3DProject(SuperSprite3D* record);

// True when the projected corners run clockwise on screen (y down), i.e. the
// front side faces the viewer; a back-facing quad is culled by the renderer.
bool SuperSprite3DFacesViewer(const SuperSprite3D& record);

// Projects and draws the quad at opacity 0..255 inside a 3D scene; draws
// nothing when the position's z is 0 or below or the record has no sprite.
void SuperSprite3DDisplay(SuperSprite3D* record, int32_t opacity);

}  // namespace velva::game
