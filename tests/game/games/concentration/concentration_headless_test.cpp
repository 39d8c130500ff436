/*
 * Drives Concentration through the headless runner. A first run deals and prints the table, and
 * from it the test picks both slots of one card and one slot of another card. A second run with
 * the same arguments replays that deal, clicks those cards and prints five state lines. The checks
 * cover the turned slots after a failed look, the score after a match, the pair landing on the
 * pile, and the help menu leaving the screen at play.
 */
#include <map>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"

using namespace velva::game::testing;

namespace {

using headless::Slot;

// A turn takes 45 steps of more than 2 ms each.
const std::string kTurn = headless::Steps(50, 3);

// Returns the position of the slot with the same coordinates in the dealt list, or -1. The turned
// list in the state line is checked against these positions.
int Index(const std::vector<Slot>& slots, const Slot& slot) {
  for (size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].x == slot.x && slots[i].y == slot.y) return int(i);
  }
  return -1;
}

TEST(ConcentrationHeadlessTest, PairAfterAFailedLookScoresNineteenAndHelpReturnsToPlay) {
  const std::string deal = "menu 104\nframes 1\nstate\n";
  const auto first = headless::Run("concentration_headless", 4, deal);
  ASSERT_EQ(first.size(), 1u);
  ASSERT_NE(first[0].find("\"game\":\"Concentration\""), std::string::npos) << first[0];
  const auto slots = headless::Pile(first[0], "slots");
  ASSERT_EQ(slots.size(), 40u);
  std::map<int, std::vector<Slot>> byCard;
  // Grouping by card puts both slots of a pair under one key, so 40 slots must give 20 keys.
  for (const Slot& slot : slots) byCard[slot.card].push_back(slot);
  ASSERT_EQ(byCard.size(), 20u);
  const std::vector<Slot>& pair = byCard.begin()->second;
  // A slot of the card with the next code, which cannot match the pair.
  const Slot& stranger = std::next(byCard.begin())->second[0];

  const auto lines = headless::Run(
      "concentration_headless", 4,
      deal + headless::ClickOn(pair[0]) + kTurn + headless::ClickOn(stranger) + kTurn +
          "state\n" + headless::ClickOn(pair[1]) + kTurn + headless::ClickOn(pair[0]) + kTurn +
          headless::ClickOn(pair[1]) + kTurn + "state\n" + headless::Steps(25, 100) +
          "state\nmenu 4\nframes 1\nstate\n");
  // One line per state command: the deal, after the third click, after the match, after the
  // landing steps, and after the help menu.
  ASSERT_EQ(lines.size(), 5u);
  // Two different cards stay up; the click on the pair's second card only turns them back.
  EXPECT_NE(lines[1].find("\"turned\":[" + std::to_string(Index(slots, pair[0])) + "," +
                          std::to_string(Index(slots, stranger)) + "]"),
            std::string::npos)
      << lines[1];
  EXPECT_EQ(headless::Number(lines[1], "score"), 0);
  // The pair's first card was looked at once without success: 9 + 10.
  EXPECT_EQ(headless::Number(lines[2], "score"), 19);
  EXPECT_EQ(headless::Number(lines[2], "highscore"), 19);
  const auto landed = headless::Pile(lines[3], "slots");
  for (const Slot& slot : landed) {
    if (slot.card != pair[0].card) continue;
    // These are the pile's coordinates, the same that the unit test checks for STATE_LYING.
    EXPECT_EQ(slot.x, 10);
    EXPECT_EQ(slot.y, 500);
    EXPECT_EQ(slot.state, 2);
  }
  EXPECT_EQ(headless::Number(lines[4], "screen"), 0) << "no help page";
}

}  // namespace
