// FreeCell played through the headless driver's script and state lines: three
// moves on a deal laid out by the test, taken back one by one with the keys.
#include <algorithm>
#include <string>
#include <vector>

#include "game/games/freecell/freecell_rules.h"
#include "game/model/deck.h"
#include "tests/game/shell/shell_fixture.h"
#include "tests/support/game_fixture.h"
#include "tests/support/state_lines.h"

using namespace velva::game;
using namespace velva::game::testing;

namespace {

class FreeCellHeadlessTest : public ShellTest {
 protected:
  // Starts the shell (FreeCell first) and deals MakeDeck(placed): column c
  // takes deck cards 7c.. (6 from column 4 on), the last of them open.
  void DealDeck(const std::vector<std::pair<int32_t, int32_t>>& placed) {
    ASSERT_TRUE(Start());
    int32_t deck[52];
    MakeDeck(deck, placed);
    std::copy(deck, deck + 52, gameState.deck);
    DealStacks(0, gameState);
  }
};

// Lifts the card under `from`, carries it to `to` and lets go there.
std::string Carry(Point from, Point to) {
  return "move " + std::to_string(from.x) + " " + std::to_string(from.y) +
         "\npress\nframes 1\nmove " + std::to_string(to.x) + " " + std::to_string(to.y) +
         "\nframes 1\nrelease\nframes 1\nstate\n";
}

Point Over(Point corner) { return {corner.x + 30, corner.y + 40}; }

TEST_F(FreeCellHeadlessTest, ThreeMovesTakenBackGiveTheDealBackMoveByMove) {
  // Column 0 opens with the Karo ace, column 1 with the Herz 8, column 2 with the Pik 9.
  DealDeck({{6, Card(1, 1)}, {13, Card(2, 8)}, {20, Card(3, 9)}});
  const std::string takeBack = "key ctrl+z\nstate\nadvance 250\nframes 2\nstate\n";
  const auto lines = PlayScript(
      "state\n" + Carry(Over(ColumnCardPosition(0, 6)), Over(FoundationPosition(0))) +
      Carry(Over(ColumnCardPosition(1, 6)), Over(ColumnCardPosition(2, 6))) +
      Carry(Over(ColumnCardPosition(3, 6)), Over(CellPosition(0))) + takeBack +
      "key backspace\nstate\nadvance 250\nframes 2\nstate\n" + takeBack + takeBack);
  ASSERT_EQ(lines.size(), 4u + 8u);
  // The moves were made: the ace on its foundation, the 8 on the 9, a card in the cell.
  EXPECT_EQ(headless::Number(lines[1], "count"), 1);
  EXPECT_EQ(headless::Pile(lines[2], "cells")[0].card, -1);
  EXPECT_NE(headless::Pile(lines[3], "cells")[0].card, -1);
  EXPECT_EQ(headless::Number(lines[3], "moves"), 3);
  for (int k = 3; k >= 1; --k) {
    const std::string& flying = lines[4 + 2 * (3 - k)];
    const std::string& landed = lines[5 + 2 * (3 - k)];
    EXPECT_NE(flying.find("\"state\":3"), std::string::npos) << "move " << k << " flies back: " << flying;
    EXPECT_EQ(landed, lines[k - 1]) << "after taking back move " << k;
  }
  EXPECT_EQ(headless::Number(lines[0], "moves"), 0);

  // Nothing more to take back.
  const auto after = PlayScript("key ctrl+z\nframes 1\nstate\n");
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0], lines[0]);
}

TEST_F(FreeCellHeadlessTest, ANewDealByF2LeavesNothingToTakeBack) {
  DealDeck({});
  const auto lines = PlayScript(Carry(Over(ColumnCardPosition(4, 5)), Over(CellPosition(2))) +
                                "key f2\nframes 1\nstate\nkey ctrl+z\nframes 1\nstate\n");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(headless::Number(lines[0], "moves"), 1);
  EXPECT_EQ(headless::Number(lines[1], "moves"), 0);
  EXPECT_EQ(lines[2], lines[1]);
}

TEST_F(FreeCellHeadlessTest, TheScoredGamesTakeNothingBack) {
  ASSERT_TRUE(Start());
  for (const GameModule& game : gameList) {
    if (game.name == "Probe") continue;  // the tests' own game
    EXPECT_EQ(game.Undo != nullptr, game.name == "FreeCell") << game.name;
  }
}

}  // namespace
