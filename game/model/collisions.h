// Hit tests on 72 x 96 card rectangles (closed ranges: touching edges hit).
#pragma once

#include "definitions.h"

namespace velva::game {

// 1 when the card rectangles at a and b overlap or touch, else 0.
int32_t CardsOverlap(Point a, Point b);

// The pointer as a 2 x 2 box against a box of the given size at (boxX, boxY):
// boxX - 2 <= p.x <= boxX + width and likewise for y.
bool PointInBox(Point p, int32_t boxX, int32_t boxY, int32_t width, int32_t height);

// PointInBox against a card at `card`.
inline bool PointInCard(Point p, Point card) {
  return PointInBox(p, card.x, card.y, CARD_WIDTH, CARD_HEIGHT);
}

}  // namespace velva::game
