// Fast15 played through the headless driver's script and state lines, on a
// deck laid out by the test.
#include <string>
#include <vector>

#include "game/games/fast15/fast15_rules.h"
#include "tests/game/shell/shell_fixture.h"
#include "tests/support/game_fixture.h"
#include "tests/support/state_lines.h"

using namespace velva::game;
using namespace velva::game::testing;

namespace {

using headless::Slot;

// Drives the real shell, then replaces its deal with a test-made deck, so the grid and stock
// contents are known before any script runs.
class Fast15HeadlessTest : public ShellTest {
 protected:
  // Starts the shell, chooses Fast15 and deals the deck of MakeDeck(placed).
  void DealDeck(const std::vector<std::pair<int32_t, int32_t>>& placed) {
    ASSERT_TRUE(Start());
    Menu(Game("Fast15").id);
    int32_t deck[52];
    MakeDeck(deck, placed);
    // MakeDeck takes (deck index, card) pairs. Fast15DealDeck puts deck[k] on grid place k and the
    // rest on the stock, with index 51 on top.
    ASSERT_TRUE(Fast15DealDeck(gameState, deck));
  }
};

TEST_F(Fast15HeadlessTest, PairOfFifteenScoresFortyAndIsReplacedFromTheStockTop) {
  const int32_t seven = Card(0, 7), eight = Card(1, 8);
  const int32_t top = Card(2, 1), second = Card(3, 2);
  DealDeck({{0, seven}, {1, eight}, {51, top}, {50, second}});
  // The deal flies in card by card.
  const auto lines = PlayScript(headless::Steps(40, 110) + "state\n");
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_NE(lines[0].find("\"game\":\"Fast15\""), std::string::npos) << lines[0];
  const auto grid = headless::Pile(lines[0], "grid");
  ASSERT_EQ(grid.size(), 16u);
  // State 1 on all 16 slots means each flight has landed. The stock keeps 52 - 16 = 36 cards.
  for (const Slot& slot : grid) ASSERT_EQ(slot.state, 1) << "the deal has landed";
  const Slot a = grid[0], b = grid[1];
  ASSERT_EQ(a.card, seven);
  ASSERT_EQ(b.card, eight);
  ASSERT_EQ(headless::Pile(lines[0], "stock").size(), 36u);

  // Clicking the 7 and then the 8 makes fifteen. The first state line is taken at once, the second
  // after the refill flights, and the third after the menu command.
  const auto after = PlayScript(headless::ClickOn(a) + headless::ClickOn(b) + "state\n" +
                                headless::Steps(10, 110) + "state\nmenu 4\nframes 1\nstate\n");
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(headless::Number(after[0], "score"), 40);
  EXPECT_EQ(headless::Number(after[0], "highscore"), 40);
  EXPECT_EQ(headless::Pile(after[0], "stock").size(), 34u);
  std::vector<int> refilled;
  for (const Slot& slot : headless::Pile(after[1], "grid")) {
    // Matches places by the old slots' x and y, since the cards there have changed.
    if ((slot.x == a.x && slot.y == a.y) || (slot.x == b.x && slot.y == b.y)) {
      refilled.push_back(slot.card);
      EXPECT_EQ(slot.state, 1);
      EXPECT_EQ(slot.selected, 0);
    }
  }
  EXPECT_EQ(refilled, (std::vector<int>{top, second})) << "the stock top goes first";
  EXPECT_EQ(headless::Number(after[2], "screen"), 2) << "Fast15 has a help page";
}

}  // namespace
