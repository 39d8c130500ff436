// 3D sprites: a texture sprite and four screen corners, drawn as two triangles
// inside a 3D scene on the surface.
#include "platform/gfx/sprite3d.h"

#include "platform/gfx/internal.h"
#include "platform/gfx/raster3d.h"
#include "platform/gfx/sprite.h"

namespace velva::gfx {

class Sprite3D {
 public:
  // Borrowed, not owned: FreeSprite3D leaves it alone, so the texture sprite must outlive every 3D
  // sprite made over it.
  Sprite* texture = nullptr;
  Quad3D corners;
};

namespace {

// Global scene state: whether Start3D has opened a scene, and the filter that each DisplaySprite3D
// reads at draw time.
struct Scene {
  bool open = false;
  int filter = FILTER_POINT;
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

}  // namespace

Sprite3D* CreateSprite3D(Sprite* texture) {
  // Only sprites flagged as textures when they were created are accepted.
  if (!texture || !texture->texture) return nullptr;
  auto* sprite = new Sprite3D;
  sprite->texture = texture;
  ZoomSprite3D(sprite, texture->width, texture->height);
  return sprite;
}

void FreeSprite3D(Sprite3D* sprite) { delete sprite; }
Sprite* Sprite3DTexture(const Sprite3D* sprite) { return sprite ? sprite->texture : nullptr; }

void TransformSprite3D(Sprite3D* sprite, const Quad3D& corners) {
  if (sprite) sprite->corners = corners;
}

void TransformSprite3D(Sprite3D* sprite, float x1, float y1, float x2, float y2, float x3,
                       float y3, float x4, float y4) {
  TransformSprite3D(sprite, Quad3D{{{x1, y1, 1}, {x2, y2, 1}, {x3, y3, 1}, {x4, y4, 1}}});
}

void ZoomSprite3D(Sprite3D* sprite, int width, int height) {
  float w = float(width), h = float(height);
  TransformSprite3D(sprite, 0, 0, w, 0, w, h, 0, h);
}

void DisplaySprite3D(const Sprite3D* sprite, int x, int y, int opacity) {
  if (!TheScene().open || !sprite || opacity <= 0) return;
  const Sprite* t = sprite->texture;
  float tw = float(t->width), th = float(t->height);
  // Texture coordinates in texels for each corner, in the order TL, TR, BR, BL. For a 64 x 32
  // texture, corner 2 samples (64, 32).
  const float u[4] = {0, tw, tw, 0}, v[4] = {0, 0, th, th};
  RasterVertex q[4];
  for (int i = 0; i < 4; ++i) {
    const Vertex3D& c = sprite->corners[i];
    // Written as !(z > 0) so that a NaN depth also rejects the whole quad, not just this corner.
    if (!(c.z > 0)) return;  // behind the eye: nothing sensible to draw
    // The display offset moves only x and y; the depth stays as set.
    q[i] = {c.x + float(x), c.y + float(y), c.z, u[i], v[i]};
  }
  Texture tex{t->pixels.data(), t->width, t->height, t->key};
  bool bilinear = TheScene().filter == FILTER_BILINEAR;
  Pixmap screen = ScreenPixmap();
  RasterQuad(screen, q, tex, opacity, bilinear);
}

void Sprite3DQuality(int filter) {
  // Any value other than FILTER_BILINEAR falls back to point sampling.
  TheScene().filter = filter == FILTER_BILINEAR ? FILTER_BILINEAR : FILTER_POINT;
}
int CurrentSprite3DQuality() { return TheScene().filter; }

bool Start3D() {
  // A second Start3D while a scene is open fails and leaves the scene as it is; Stop3D closes it
  // unconditionally.
  if (TheScene().open) return false;
  TheScene().open = true;
  return true;
}

void Stop3D() { TheScene().open = false; }

}  // namespace velva::gfx
