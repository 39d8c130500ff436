// Colour-keyed sprites and their drawing onto the surface.
#include <cstring>

#include "platform/gfx/image.h"
#include "platform/gfx/internal.h"
#include "platform/gfx/sprite.h"

namespace velva::gfx {

// Returns nullptr when ValidSize rejects the size, before anything is allocated. The clip
// rectangle starts as the whole sprite, so a new sprite draws in full until ClipSprite narrows it.
Sprite* CreateSprite(int width, int height, int flags) {
  if (!ValidSize(width, height)) return nullptr;
  auto* sprite = new Sprite;
  sprite->width = width;
  sprite->height = height;
  // Converting to size_t before the multiply keeps width * height from overflowing int. Every
  // pixel starts as OPAQUE.
  sprite->pixels.assign(size_t(width) * height, OPAQUE);
  sprite->texture = (flags & SPRITE_TEXTURE) != 0;
  sprite->clipW = width;
  sprite->clipH = height;
  return sprite;
}

Sprite* SpriteFromImage(const Image* image, int flags) {
  if (!image) return nullptr;
  Sprite* sprite = CreateSprite(image->width, image->height, flags);
  if (!sprite) return nullptr;
  // Pixel i of the image becomes pixel i of the sprite, so both share one row-major layout whose
  // stride is the width. Each colour is blended from OPAQUE towards the image pixel by that
  // pixel's top byte (its alpha), which multiplies the colour by alpha.
  for (size_t i = 0; i < sprite->pixels.size(); ++i)
    sprite->pixels[i] = Lerp255(OPAQUE, image->pixels[i], image->pixels[i] >> 24);
  return sprite;
}

Sprite* DecodeSpritePng(const void* data, size_t size, int flags) {
  Image* image = DecodePng(data, size);
  Sprite* sprite = SpriteFromImage(image, flags);
  // The sprite holds its own copy of the pixels, so the decoded image is freed straight away,
  // whether or not a sprite was made.
  FreeImage(image);
  return sprite;
}

void FreeSprite(Sprite* sprite) { delete sprite; }

int SpriteWidth(const Sprite* sprite) { return sprite ? sprite->width : 0; }
int SpriteHeight(const Sprite* sprite) { return sprite ? sprite->height : 0; }
bool SpriteIsTexture(const Sprite* sprite) { return sprite && sprite->texture; }
Pixel* SpritePixels(Sprite* sprite) { return sprite ? sprite->pixels.data() : nullptr; }
const Pixel* SpritePixels(const Sprite* sprite) { return sprite ? sprite->pixels.data() : nullptr; }

void TransparentSpriteColor(Sprite* sprite, Color color) {
  if (sprite) sprite->key = color & RGB_MASK;
}
Color SpriteTransparentColor(const Sprite* sprite) { return sprite ? sprite->key : 0; }

void ClipSprite(Sprite* sprite, int x, int y, int width, int height) {
  if (!sprite) return;
  // A width or height of zero or less resets the clip to the whole sprite.
  if (width <= 0 || height <= 0) {
    x = y = 0;
    width = sprite->width;
    height = sprite->height;
  }
  int dx = 0, dy = 0;
  // A rectangle lying wholly outside the sprite is stored as 0 x 0, so the Display calls then draw
  // nothing.
  if (!ClipBlit(x, y, width, height, dx, dy, sprite->width, sprite->height)) width = height = 0;
  sprite->clipX = x, sprite->clipY = y, sprite->clipW = width, sprite->clipH = height;
}

namespace {

// Visits each clipped row: dst and src pointers and the row's pixel count.
template <typename RowFn>
void ForEachRow(const Sprite* sprite, int x, int y, RowFn fn) {
  if (!sprite) return;
  Pixmap screen = ScreenPixmap();
  int w = sprite->clipW, h = sprite->clipH, sx = sprite->clipX, sy = sprite->clipY;
  // The clipped sprite rectangle is trimmed against the screen. sx and sy go in with it, so the
  // source start follows whatever part of the destination is kept. A false result means nothing is
  // visible.
  if (!ClipBlit(x, y, w, h, sx, sy, screen.width, screen.height)) return;
  for (int row = 0; row < h; ++row)
    fn(screen.Row(y + row) + x, sprite->pixels.data() + size_t(sy + row) * sprite->width + sx, w);
}

}  // namespace

void DisplaySprite(const Sprite* sprite, int x, int y) {
  ForEachRow(sprite, x, y, [](Pixel* dst, const Pixel* src, int n) {
    std::memcpy(dst, src, size_t(n) * sizeof(Pixel));
  });
}

void DisplayTransparentSprite(const Sprite* sprite, int x, int y) {
  if (!sprite) return;
  Pixel key = sprite->key;
  // The key is read once, outside the row loop. Only the RGB bits of each source pixel are
  // compared, because the key is stored with its alpha masked off.
  ForEachRow(sprite, x, y, [key](Pixel* dst, const Pixel* src, int n) {
    for (int i = 0; i < n; ++i)
      if ((src[i] & RGB_MASK) != key) dst[i] = src[i];
  });
}

void DisplayTranslucentSprite(const Sprite* sprite, int x, int y, int opacity) {
  if (!sprite || opacity <= 0) return;
  // An opacity above 255 counts as 255. Zero or a negative value has already returned, since there
  // is nothing to draw.
  uint32_t a = uint32_t(opacity > 255 ? 255 : opacity);
  Pixel key = sprite->key;
  ForEachRow(sprite, x, y, [key, a](Pixel* dst, const Pixel* src, int n) {
    for (int i = 0; i < n; ++i)
      if ((src[i] & RGB_MASK) != key) dst[i] = Lerp255(dst[i], src[i], a);
  });
}

}  // namespace velva::gfx
