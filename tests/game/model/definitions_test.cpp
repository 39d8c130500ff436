/*
 * Checks card rank and colour by code: ranks follow code % 13 + 1, so 13 and 52 are aces and 51 a
 * king, negative codes have rank 0, and codes 13 to 38 are red.
 */
#include "game/model/definitions.h"

#include <gtest/gtest.h>

#include <utility>

using namespace velva::game;

namespace {

TEST(CardRank, CountsFromAceToKingAndNoCardCountsNothing) {
  const std::pair<int32_t, int32_t> cases[] = {{0, 1},  {12, 13}, {13, 1},   {51, 13}, {25, 13},
                                               {52, 1}, {-1, 0},  {-13, 0}, {-14, 0}};
  for (auto [card, rank] : cases) EXPECT_EQ(CardRank(card), rank) << "card " << card;
}

TEST(CardColour, KaroAndHerzAreRed) {
  const std::pair<int32_t, bool> cases[] = {{0, false}, {12, false}, {13, true}, {25, true},
                                            {26, true}, {38, true},  {39, false}, {51, false}};
  for (auto [card, red] : cases) EXPECT_EQ(CardIsRed(card), red) << "card " << card;
}

}  // namespace
