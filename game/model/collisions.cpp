#include "collisions.h"

#include <cstdlib>

int32_t CardsOverlap(Point a, Point b) {
  return std::abs(a.x - b.x) <= CARD_WIDTH && std::abs(a.y - b.y) <= CARD_HEIGHT ? 1 : 0;
}

bool PointInBox(Point p, int32_t boxX, int32_t boxY, int32_t width, int32_t height) {
  return boxX - 2 <= p.x && p.x <= boxX + width && boxY - 2 <= p.y && p.y <= boxY + height;
}
