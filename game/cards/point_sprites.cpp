/*
 * Keeps two lists: a cache of rendered "+N" pictures, one per points value, and the running
 * labels, each with its own 3D sprite over a cached picture. SpawnPointSprite adds a label.
 * UpdatePointSprites moves, draws and retires labels each frame, and ClearPointSprites frees every
 * running one.
 */
#include "game/cards/point_sprites.h"

#include <string>

#include "game/animation/tween.h"
#include "game/model/clock.h"
#include "platform/gfx/drawing.h"
#include "platform/gfx/font.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/sprite3d.h"

namespace velva::game {

std::vector<PointLabel> PointLabels;
std::vector<PointSprite> PointSprites;

namespace {

constexpr int kLabelWidth = 120, kLabelHeight = 60;
constexpr int kShownWidth = 144, kShownHeight = 96;  // the picture stretched when drawn
constexpr gfx::Color kKey = gfx::RGB(255, 0, 255);   // left out around the lettering
constexpr int kLabelFont = 4;                         // "Impact" 24

// The cached picture for this value, rendered on first use (null if it could
// not be made; the label then draws nothing).
gfx::Sprite* LabelPicture(int32_t points) {
  // Linear search; a value whose picture could not be made is cached as null too and is not tried
  // again.
  for (const PointLabel& label : PointLabels)
    if (label.points == points) return label.sprite;
  gfx::Sprite* sprite = gfx::CreateSprite(kLabelWidth, kLabelHeight, gfx::SPRITE_TEXTURE);
  if (sprite && gfx::StartDrawing(gfx::SpriteOutput(sprite))) {
    const std::string text = "+" + std::to_string(points);
    // The magenta fill comes first so everything outside the lettering is see-through once keyed;
    // a black copy 2 px right and down shadows the white text.
    gfx::Box(0, 0, kLabelWidth, kLabelHeight, kKey);
    gfx::DrawingMode(gfx::MODE_TRANSPARENT);
    gfx::DrawingFont(gfx::FontID(kLabelFont));
    gfx::DrawText(2, 2, text, gfx::RGB(0, 0, 0));
    gfx::DrawText(0, 0, text, gfx::RGB(255, 255, 255));
    gfx::StopDrawing();
    gfx::TransparentSpriteColor(sprite, kKey);
  }
  PointLabels.push_back({points, sprite});
  return sprite;
}

}  // namespace

void SpawnPointSprite(int32_t x, int32_t y, int32_t points) {
  gfx::Sprite* picture = LabelPicture(points);
  PointSprite label;
  label.sprite3D = gfx::CreateSprite3D(picture);
  // Only y moves: targetX equals startX and is where the label is drawn.
  label.startX = label.targetX = x;
  label.startY = y;
  label.targetY = y - POINT_LABEL_RISE;
  label.duration = POINT_LABEL_DURATION;
  label.opacity = 255;
  label.startTime = NowMs();
  PointSprites.push_back(label);
}

int32_t PointLabelOpacity(int64_t elapsed) {
  const int64_t half = POINT_LABEL_DURATION / 2;
  if (elapsed <= half) return 255;
  if (elapsed >= POINT_LABEL_DURATION) return 0;
  // Worked: at 750 ms half is 500, giving 255 * 250 / 500 = 127.
  return static_cast<int32_t>(255 * (POINT_LABEL_DURATION - elapsed) / half);
}

void UpdatePointSprites() {
  const int64_t now = NowMs();
  for (size_t i = 0; i < PointSprites.size();) {
    PointSprite& label = PointSprites[i];
    const int32_t y =
        TweenValueAt(label.startY, label.targetY, label.duration, label.startTime, now);
    label.opacity = PointLabelOpacity(now - label.startTime);
    if (label.sprite3D) {
      gfx::ZoomSprite3D(label.sprite3D, kShownWidth, kShownHeight);
      gfx::DisplaySprite3D(label.sprite3D, label.targetX, y, label.opacity);
    }
    // The tween reaches targetY only once elapsed is 1000 ms or more (at 999 the label is 99 px
    // up). The label is therefore drawn one last time at opacity 0 before removal, and i stays put
    // after an erase.
    if (y == label.targetY) {
      gfx::FreeSprite3D(label.sprite3D);
      PointSprites.erase(PointSprites.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

void ClearPointSprites() {
  for (PointSprite& label : PointSprites) gfx::FreeSprite3D(label.sprite3D);
  PointSprites.clear();
}

}  // namespace velva::game
