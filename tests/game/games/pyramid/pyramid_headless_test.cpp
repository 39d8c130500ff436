#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/headless_run.h"

using namespace velva::game::testing;

namespace {

using headless::Number;
using headless::Pile;
using headless::Slot;

// Each seed gets its own folder: the program writes its preferences there.
std::vector<std::string> RunScript(int seed, const std::string& script) {
  return headless::Run("pyramid_headless", seed, script);
}

const char* kDealPyramid13 = "menu 101\nframes 1\nadvance 250\nframes 3\nstate\n";

std::string ClickCard(const Slot& slot) {
  return "click " + std::to_string(slot.x + 36) + " " + std::to_string(slot.y + 80) + "\n";
}

TEST(PyramidHeadlessTest, KingFromTheBottomRowScoresAndFliesToTheRemovedPile) {
  // Find a seeded deal with a king in the free bottom row.
  int seed = 0;
  Slot king{};
  for (int s = 1; s <= 40 && !seed; ++s) {
    const auto lines = RunScript(s, kDealPyramid13);
    ASSERT_EQ(lines.size(), 1u);
    for (const Slot& slot : Pile(lines[0], "pyramid")) {
      if (slot.state == 1 && slot.card % 13 == 12) {
        seed = s;
        king = slot;
        break;
      }
    }
  }
  ASSERT_NE(seed, 0) << "no deal with a free king";
  const auto lines = RunScript(seed, std::string(kDealPyramid13) + ClickCard(king) +
                                         "state\nadvance 250\nframes 2\nstate\n");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[1].find("\"game\":\"Pyramid 13\""), std::string::npos);
  EXPECT_EQ(Number(lines[1], "score"), 10);
  EXPECT_EQ(Number(lines[1], "highscore"), 10);
  const auto removed = Pile(lines[2], "removed");
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0].card, king.card);
  EXPECT_EQ(removed[0].x, 2);
  EXPECT_EQ(removed[0].y, 300);
}

TEST(PyramidHeadlessTest, HiLoJokerTakesABottomCardWithoutPoints) {
  std::string script = "menu 102\n";
  for (int i = 0; i < 200; ++i) script += "advance 30\nframes 1\n";  // deal and turn-up
  script += "state\nrclick 178 480\nadvance 250\nframes 2\nstate\n";
  const auto lines = RunScript(3, script);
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
  EXPECT_EQ(waste[1].card, before[21].card);
}

}  // namespace
