/*
 * Drives the pyramid games end to end through text scripts. Pyramid 13 runs in the in-process
 * shell fixture on a deck the test lays out, while Pyramid HiLo runs as a separate program started
 * with a seed. Each "state" command in a script yields one output line, which the headless helpers
 * parse into piles and numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/games/pyramid/pyramid13_rules.h"
#include "tests/game/shell/shell_fixture.h"
#include "tests/support/game_fixture.h"
#include "tests/support/headless_run.h"

using namespace velva::game;
using namespace velva::game::testing;

namespace {

using headless::Number;
using headless::Pile;
using headless::Slot;

// Each seed gets its own folder: the program writes its preferences there.
std::vector<std::string> RunProgram(int seed, const std::string& script) {
  // Runs the program with that seed and script and returns its output lines.
  return headless::Run("pyramid_headless", seed, script);
}

std::string ClickCard(const Slot& slot) {
  // Clicks 36 across and 80 down from the card's corner, on its lower part, clear of the row
  // above.
  return "click " + std::to_string(slot.x + 36) + " " + std::to_string(slot.y + 80) + "\n";
}

// Pyramid 13 on a deck laid out by the test, through the script driver in
// this process; Pyramid HiLo in the real program.
using PyramidHeadlessTest = ShellTest;

TEST_F(PyramidHeadlessTest, KingFromTheBottomRowScoresAndFliesToTheRemovedPile) {
  const int32_t king = Card(2, 13);
  ASSERT_TRUE(Start());
  Menu(Game("Pyramid 13").id);
  int32_t deck[52];
  MakeDeck(deck, {{23, king}});  // the third card of the bottom row
  // The deal is replaced after the menu so the king lies at pyramid position 23.
  ASSERT_TRUE(PyramidDealDeck(gameState, deck));
  // One frame, 250 ms for the deal flights, three more frames, then a single state line.
  const auto dealt = PlayScript("frames 1\nadvance 250\nframes 3\nstate\n");
  ASSERT_EQ(dealt.size(), 1u);
  const Slot card = Pile(dealt[0], "pyramid").at(23);
  ASSERT_EQ(card.card, king);
  ASSERT_EQ(card.state, 1) << "the bottom row is free once the deal has landed";

  // The click scores the king at once (10, and the highscore follows); after 250 ms and two frames
  // it lies in the removed pile's first slot at (2, 300).
  const auto lines = PlayScript(ClickCard(card) + "state\nadvance 250\nframes 2\nstate\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("\"game\":\"Pyramid 13\""), std::string::npos);
  EXPECT_EQ(Number(lines[0], "score"), 10);
  EXPECT_EQ(Number(lines[0], "highscore"), 10);
  const auto removed = Pile(lines[1], "removed");
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0].card, king);
  EXPECT_EQ(removed[0].x, 2);
  EXPECT_EQ(removed[0].y, 300);
}

TEST_F(PyramidHeadlessTest, HiLoJokerTakesABottomCardWithoutPoints) {
  std::string script = "menu 102\n";
  // 200 steps of 30 ms, 6000 ms in all, give the deal and turn-up time to finish.
  for (int i = 0; i < 200; ++i) script += "advance 30\nframes 1\n";  // deal and turn-up
  // A right click at (178, 480) hits bottom card 0 and spends a joker on it.
  script += "state\nrclick 178 480\nadvance 250\nframes 2\nstate\n";
  const auto lines = RunProgram(3, script);
  ASSERT_EQ(lines.size(), 2u);
  const auto before = Pile(lines[0], "pyramid");
  ASSERT_EQ(before.size(), 28u);
  EXPECT_EQ(before[21].state, 1);
  EXPECT_EQ(before[14].state, 2);
  EXPECT_EQ(Number(lines[1], "jokers"), 1);
  EXPECT_EQ(Number(lines[1], "cardsLeft"), 27);
  EXPECT_EQ(Number(lines[1], "score"), 0);
  const auto waste = Pile(lines[1], "waste");
  ASSERT_EQ(waste.size(), 2u);
  // The taken card lies on the waste above the card turned at the deal.
  EXPECT_EQ(waste[1].card, before[21].card);
}

}  // namespace
