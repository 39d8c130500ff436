// Rising score labels ("+30"): each spawns where a card scored, rises 100 px in
// one second and vanishes. Each points value is rendered once and cached for
// the whole run; the running labels are dropped at every game change.
#pragma once

#include <cstdint>
#include <vector>

namespace velva::gfx {
class Sprite;
class Sprite3D;
}  // namespace velva::gfx

namespace velva::game {

struct PointLabel {
  int32_t points = 0;
  gfx::Sprite* sprite = nullptr;  // 120 x 60 texture, magenta keyed out; owned by the cache
};

struct PointSprite {
  gfx::Sprite3D* sprite3D = nullptr;  // owned by this label
  int32_t startX = 0, startY = 0;     // top-left at the spawn
  int32_t targetX = 0, targetY = 0;   // targetY = startY - 100
  int32_t duration = 1000;            // ms
  int32_t opacity = 255;
  int64_t startTime = 0;              // NowMs() at the spawn
};

extern std::vector<PointLabel> PointLabels;
extern std::vector<PointSprite> PointSprites;

constexpr int32_t POINT_LABEL_RISE = 100;       // pixels
constexpr int32_t POINT_LABEL_DURATION = 1000;  // ms

// Starts a label "+<points>" with its top-left corner at (x, y). The first label
// of a value renders its picture, which ends any current drawing output and
// changes the text drawing state: spawn from game logic, not in the middle of drawing.
void SpawnPointSprite(int32_t x, int32_t y, int32_t points);

// Opacity of a label `elapsed` ms after its spawn: opaque during the first
// half second, then fading linearly to 0 at the end.
int32_t PointLabelOpacity(int64_t elapsed);

// Once per frame inside the 3D scene: moves and draws every label, removes
// those that have reached their end position (after drawing them there).
void UpdatePointSprites();

// Drops every running label (a game change); the cache stays.
void ClearPointSprites();

}  // namespace velva::game
