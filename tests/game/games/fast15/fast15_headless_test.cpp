#include <string>
#include <vector>

#include "tests/support/headless_run.h"

using namespace velva::game::testing;

namespace {

using headless::Slot;

// Fast15 is the fourth game of the "Spiele" menu; its deal flies in card by card.
const std::string kDealFast15 = "menu 103\n" + headless::Steps(40, 110) + "state\n";

// Two low cards of the grid adding up to 15, or false.
bool FindFifteen(const std::vector<Slot>& grid, Slot& a, Slot& b) {
  for (size_t i = 0; i < grid.size(); ++i) {
    for (size_t j = i + 1; j < grid.size(); ++j) {
      const int ra = grid[i].card % 13 + 1, rb = grid[j].card % 13 + 1;
      if (ra <= 9 && rb <= 9 && ra + rb == 15) {
        a = grid[i];
        b = grid[j];
        return true;
      }
    }
  }
  return false;
}

TEST(Fast15HeadlessTest, PairOfFifteenScoresFortyAndIsReplacedFromTheStockTop) {
  int seed = 0;
  Slot a{}, b{};
  std::vector<Slot> stock;
  for (int s = 1; s <= 20 && !seed; ++s) {
    const auto lines = headless::Run("fast15_headless", s, kDealFast15);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_NE(lines[0].find("\"game\":\"Fast15\""), std::string::npos) << lines[0];
    const auto grid = headless::Pile(lines[0], "grid");
    ASSERT_EQ(grid.size(), 16u);
    for (const Slot& slot : grid) ASSERT_EQ(slot.state, 1) << "the deal has landed";
    if (FindFifteen(grid, a, b)) {
      seed = s;
      stock = headless::Pile(lines[0], "stock");
    }
  }
  ASSERT_NE(seed, 0) << "no deal with two low cards adding up to 15";
  ASSERT_EQ(stock.size(), 36u);
  const auto lines = headless::Run(
      "fast15_headless", seed,
      kDealFast15 + headless::ClickOn(a) + headless::ClickOn(b) + "state\n" +
          headless::Steps(10, 110) + "state\nmenu 4\nframes 1\nstate\n");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(headless::Number(lines[1], "score"), 40);
  EXPECT_EQ(headless::Number(lines[1], "highscore"), 40);
  EXPECT_EQ(headless::Pile(lines[1], "stock").size(), 34u);
  const auto grid = headless::Pile(lines[2], "grid");
  std::vector<int> refilled;
  for (const Slot& slot : grid) {
    if ((slot.x == a.x && slot.y == a.y) || (slot.x == b.x && slot.y == b.y)) {
      refilled.push_back(slot.card);
      EXPECT_EQ(slot.state, 1);
      EXPECT_EQ(slot.selected, 0);
    }
  }
  EXPECT_EQ(refilled, (std::vector<int>{stock[35].card, stock[34].card}));
  EXPECT_EQ(headless::Number(lines[3], "screen"), 2) << "Fast15 has a help page";
}

}  // namespace
