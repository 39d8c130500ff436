// Colour-keyed sprites: RGB pictures drawn onto the surface at a position, plain,
// leaving out their transparent colour, or blended with an opacity. A sprite made
// with SPRITE_TEXTURE can also be the texture of 3D sprites (sprite3d.h).
#pragma once

#include <cstddef>

#include "platform/gfx/color.h"

namespace velva::gfx {

class Sprite;
class Image;

enum SpriteFlags : int {
  SPRITE_PLAIN = 0,
  SPRITE_TEXTURE = 1,  // usable by CreateSprite3D
};

// New w x h sprite, all black. The transparent colour starts as exact black.
// Caller owns it (FreeSprite). nullptr for a bad size (as CreateImage).
Sprite* CreateSprite(int width, int height, int flags = SPRITE_PLAIN);
// Sprite with the pixels of image; colours are multiplied by alpha, so fully
// transparent pixels become black and are left out by the default key.
Sprite* SpriteFromImage(const Image* image, int flags = SPRITE_PLAIN);
// The same straight from PNG data in memory; nullptr for bad data.
Sprite* DecodeSpritePng(const void* data, size_t size, int flags = SPRITE_PLAIN);
void FreeSprite(Sprite* sprite);  // its 3D sprites must be freed first; null is fine

int SpriteWidth(const Sprite* sprite);   // 0 for null
int SpriteHeight(const Sprite* sprite);
bool SpriteIsTexture(const Sprite* sprite);
Pixel* SpritePixels(Sprite* sprite);     // row-major, stride = width, A = 255
const Pixel* SpritePixels(const Sprite* sprite);

// Pixels of exactly this colour are never drawn by DisplayTransparentSprite,
// DisplayTranslucentSprite and 3D sprites over this sprite.
void TransparentSpriteColor(Sprite* sprite, Color color);
Color SpriteTransparentColor(const Sprite* sprite);

// Part of the sprite that the Display calls draw: the w x h rectangle at (x, y)
// of the sprite, clipped to it. A width or height <= 0 restores the whole sprite.
void ClipSprite(Sprite* sprite, int x, int y, int width, int height);

// Draw on the surface with the (clipped) sprite's top-left at (x, y); all clipped
// to the surface. Null sprites draw nothing.
void DisplaySprite(const Sprite* sprite, int x, int y);             // every pixel
void DisplayTransparentSprite(const Sprite* sprite, int x, int y);  // key left out
// Key left out, the rest blended: out = (src * opacity + dst * (255 - opacity)) / 255.
void DisplayTranslucentSprite(const Sprite* sprite, int x, int y, int opacity);

}  // namespace velva::gfx
