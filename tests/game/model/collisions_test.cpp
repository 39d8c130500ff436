/*
 * Checks the card hit tests at their edges. Cards 72 by 96 overlap while their corners are at most
 * 72 apart across and 96 down, so touching edges count. A point hits a card inside a box reaching
 * two pixels up and left of its corner, and PointInBox includes its right and bottom edges.
 * Coordinates near INT_MIN and INT_MAX, where a difference or x + w would overflow, must still be
 * judged by position.
 */
#include "game/model/collisions.h"

#include <gtest/gtest.h>

#include <climits>

using namespace velva::game;

namespace {

TEST(CardsOverlap, TouchingEdgesOverlapOnePixelApartDoNot) {
  struct Case {
    Point a, b;
    int32_t expected;
  };
  const Case cases[] = {
      {{0, 0}, {72, 96}, 1},  {{0, 0}, {73, 0}, 0},    {{0, 0}, {0, 97}, 0},
      {{72, 96}, {0, 0}, 1},  {{73, 0}, {0, 0}, 0},    {{10, 10}, {10, 10}, 1},
      {{0, 0}, {-72, -96}, 1}, {{0, 0}, {-73, 5}, 0},
      {{INT_MIN, 0}, {INT_MAX, 0}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CardsOverlap(c.a, c.b), c.expected)
        << "(" << c.a.x << "," << c.a.y << ") / (" << c.b.x << "," << c.b.y << ")";
  }
}

TEST(PointInCard, PointerIsATwoByTwoBoxAgainstTheCard) {
  const Point card{100, 100};
  struct Case {
    Point p;
    bool hit;
  };
  // (98, 98) is the smallest point that hits and (172, 196) the largest; one pixel past either
  // side misses.
  const Case cases[] = {
      {{98, 98}, true},   {{172, 196}, true}, {{97, 150}, false},
      {{173, 150}, false}, {{150, 97}, false}, {{150, 197}, false}, {{130, 140}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PointInCard(c.p, card), c.hit) << "(" << c.p.x << "," << c.p.y << ")";
  }
}

TEST(PointInBox, UsesTheGivenSizeAndSurvivesExtremeValues) {
  EXPECT_TRUE(PointInBox({200, 40}, 100, 10, 100, 30));
  EXPECT_FALSE(PointInBox({201, 40}, 100, 10, 100, 30));
  EXPECT_FALSE(PointInBox({150, 41}, 100, 10, 100, 30));
  // INT_MAX - INT_MIN does not fit in an int, and INT_MAX - 5 + 10 overflows, yet both are
  // answered by position.
  EXPECT_FALSE(PointInBox({INT_MAX, 0}, INT_MIN, 0, 10, 10));
  EXPECT_TRUE(PointInBox({INT_MAX, 0}, INT_MAX - 5, 0, 10, 10));
}

}  // namespace
