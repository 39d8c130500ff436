/*
 * Tests the table shared by the pyramid games, below the game rules: card positions per row and
 * column, when a card becomes free, which card the pointer hits, card flights and the reset. The
 * fixture lays all 28 cards in their places as lying, with each card value equal to its index, and
 * a manual clock fixes flight start times.
 */
#include <gtest/gtest.h>

#include "game/animation/moving_cards.h"
#include "game/games/pyramid/pyramid_table.h"
#include "tests/game/games/pyramid/pyramid_test_support.h"

using namespace velva::game;
using namespace velva::game::testing;

namespace {

class PyramidTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetTable();
    ResetPyramidTable();
    // k runs row by row, so row r starts at r(r-1)/2 and the bottom row is 21..27.
    int32_t k = 0;
    for (int32_t row = 1; row <= PYRAMID_ROWS; ++row) {
      for (int32_t column = 1; column <= row; ++column, ++k) {
        const Point at = PyramidCardPosition(row, column);
        table.pyramid[k].x = at.x;
        table.pyramid[k].y = at.y;
        table.pyramid[k].card = k;
        table.pyramid[k].state = STATE_LYING;
      }
    }
    table.pyramidCount = PYRAMID_CARDS;
  }

  ManualClock clock{100000};
  PyramidTable& table = pyramidTable;
};

// x = 364 − 37·(row−1) + 76·(column−1) and y = 120 + 48·(row−1); row 7 column 7 gives 364 − 222 +
// 456 = 598 and y 408.
TEST_F(PyramidTableTest, RowsStep76AcrossAnd37LeftPerRow) {
  const struct {
    int32_t row, column, x, y;
  } cases[] = {{1, 1, 364, 120}, {2, 1, 327, 168}, {2, 2, 403, 168}, {7, 1, 142, 408}, {7, 7, 598, 408}};
  for (const auto& c : cases) {
    const Point at = PyramidCardPosition(c.row, c.column);
    EXPECT_EQ(at.x, c.x) << "row " << c.row << " card " << c.column;
    EXPECT_EQ(at.y, c.y) << "row " << c.row << " card " << c.column;
  }
}

TEST_F(PyramidTableTest, CardBecomesFreeOnlyWhenEverythingOnItHasGone) {
  UpdateFreeCards();
  for (int32_t i = 0; i < 28; ++i) EXPECT_EQ(table.pyramid[i].state, i >= 21 ? STATE_FREE : STATE_LYING);
  // Card 15 (row 6) lies under 21 and 22; cards flying away no longer cover it.
  table.pyramid[21].state = STATE_REMOVED;
  UpdateFreeCards();
  EXPECT_EQ(table.pyramid[15].state, STATE_LYING);
  table.pyramid[22].state = STATE_MOVING;
  UpdateFreeCards();
  EXPECT_EQ(table.pyramid[15].state, STATE_FREE);
  EXPECT_EQ(table.pyramid[22].state, STATE_MOVING) << "a flying card keeps its state";
  // Touching edges count: card 10 (row 5) is covered by card 22 two rows below
  // until 22 has gone, even with 15 and 16 out of the way.
  table.pyramid[15].state = STATE_REMOVED;
  table.pyramid[16].state = STATE_REMOVED;
  table.pyramid[22].state = STATE_LYING;
  UpdateFreeCards();
  EXPECT_EQ(table.pyramid[10].state, STATE_LYING);
}

TEST_F(PyramidTableTest, CardAtPointerTakesTheFirstFreeCardInIndexOrder) {
  UpdateFreeCards();
  // A point near the left edge of card 21 hits it; the upper part of a covered card gives no card.
  EXPECT_EQ(PyramidCardAt(Point{142 + 5, 470}), &table.pyramid[21]);
  EXPECT_EQ(PyramidCardAt(Point{179 + 36, 380}), nullptr) << "upper part of a covered card";
  // Card 15 is freed by hand so that its lower part overlaps card 21.
  table.pyramid[15].state = STATE_FREE;
  EXPECT_EQ(PyramidCardAt(Point{200, 430}), &table.pyramid[15]) << "on 15 and 21: lower index wins";
  table.pyramid[22].state = STATE_MOVING;
  EXPECT_EQ(PyramidCardAt(Point{228, 470}), nullptr) << "cards in flight cannot be taken";
}

TEST_F(PyramidTableTest, FlyCardRunsFor200msAndLeavesTheStateAlone) {
  CardSlot& card = table.pyramid[27];
  // The flight starts at the clock's time and the card keeps STATE_LYING while it flies.
  FlyCard(&card, 200, 40, 598, 408, STATE_LYING);
  ASSERT_EQ(MovingCards.size(), 1u);
  EXPECT_EQ(MovingCards[0].duration, 200);
  EXPECT_EQ(MovingCards[0].startTime, clock.now());
  EXPECT_EQ(card.state, STATE_LYING);
}

TEST_F(PyramidTableTest, ResetForgetsTheTableAndWhatStillMovesOnIt) {
  // A slot outside the table, whose queued move must survive the reset.
  CardSlot elsewhere;
  FlyCard(&table.pyramid[3], 0, 0, 10, 10, STATE_LYING);
  QueueCardMove(&table.pyramid[4], 0, 0, 10, 10, 50, STATE_LYING);
  QueueCardMove(&elsewhere, 0, 0, 10, 10, 50, STATE_LYING);
  TurnCardUp(&table.pyramid[5], STATE_FREE);
  table.score = 90;
  table.removedCount = 5;
  table.pyramid[3].place = 4;
  // The reset clears score, counts and slot fields, plus the flights, turns and queued moves that
  // belong to table slots.
  ResetPyramidTable();
  EXPECT_EQ(table.score, 0);
  EXPECT_EQ(table.removedCount, 0);
  EXPECT_EQ(table.pyramidCount, 0);
  EXPECT_EQ(table.pyramid[3].place, 0);
  EXPECT_TRUE(MovingCards.empty());
  EXPECT_TRUE(TurningCards.empty());
  ASSERT_EQ(QueuedMoves.size(), 1u) << "flights of other cards are not the table's";
  EXPECT_EQ(QueuedMoves[0].card, &elsewhere);
}

}  // namespace
