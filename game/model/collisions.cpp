#include "collisions.h"

#include <cstdlib>

namespace velva::game {

// Distances in 64 bits: positions far off the table must not overflow.
int32_t CardsOverlap(Point a, Point b) {
  return std::llabs(int64_t{a.x} - b.x) <= CARD_WIDTH && std::llabs(int64_t{a.y} - b.y) <= CARD_HEIGHT
             ? 1
             : 0;
}

bool PointInBox(Point p, int32_t boxX, int32_t boxY, int32_t width, int32_t height) {
  const int64_t x = p.x, y = p.y;
  return boxX - int64_t{2} <= x && x <= boxX + int64_t{width} && boxY - int64_t{2} <= y &&
         y <= boxY + int64_t{height};
}

}  // namespace velva::game
