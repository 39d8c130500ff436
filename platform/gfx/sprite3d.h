// 3D sprites: textured quads over a texture sprite, drawn onto the surface with
// perspective-correct mapping from four screen corners with depths, colour key,
// opacity (source-alpha blending), back-face culling and point or bilinear filtering.
#pragma once

#include <array>

namespace velva::gfx {

class Sprite;
class Sprite3D;

// A screen corner: x, y in surface pixels (before the display offset), z the depth
// (> 0; only ratios between corners matter: equal depths give an affine mapping).
struct Vertex3D {
  float x = 0, y = 0, z = 1;
};

// Corners in the order top-left, top-right, bottom-right, bottom-left of the texture.
using Quad3D = std::array<Vertex3D, 4>;

// New 3D sprite over texture (which must have been made with SPRITE_TEXTURE and
// must outlive it). It starts at the texture's size: corners (0, 0), (w, 0), (w, h),
// (0, h). nullptr for a null or non-texture sprite. Caller owns it (FreeSprite3D).
Sprite3D* CreateSprite3D(Sprite* texture);
void FreeSprite3D(Sprite3D* sprite);  // null is fine
Sprite* Sprite3DTexture(const Sprite3D* sprite);

// Sets the four corners. Triangles (TL, TR, BR) and (TL, BR, BL) whose corners
// run counter-clockwise on screen (y downwards) are not drawn.
void TransformSprite3D(Sprite3D* sprite, const Quad3D& corners);
// The same with every depth 1.
void TransformSprite3D(Sprite3D* sprite, float x1, float y1, float x2, float y2, float x3,
                       float y3, float x4, float y4);
// Plain rectangle of w x h pixels: corners (0, 0), (w, 0), (w, h), (0, h), depth 1.
void ZoomSprite3D(Sprite3D* sprite, int width, int height);

// Draws the quad moved by (x, y) onto the surface. Opacity 0..255 scales the coverage;
// texels of the texture's transparent colour are not drawn. Only between Start3D and
// Stop3D; elsewhere it draws nothing.
void DisplaySprite3D(const Sprite3D* sprite, int x, int y, int opacity = 255);

enum Filter : int { FILTER_POINT = 0, FILTER_BILINEAR = 1 };
// Filtering of every later 3D sprite draw (global). Point sampling is the default.
void Sprite3DQuality(int filter);
int CurrentSprite3DQuality();

// Begin and end of a 3D scene on the surface. Start3D returns false when a scene is
// already open.
bool Start3D();
void Stop3D();

}  // namespace velva::gfx
