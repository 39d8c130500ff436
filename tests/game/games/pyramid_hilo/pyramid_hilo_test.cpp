/*
 * Tests Pyramid HiLo through its input, with a recording message sink in place of real notices.
 * The fixture deals a chosen deck, lets the deal fly in and the free cards turn up, and takes
 * bottom cards by left click or by joker on a right click. The tests cover the fit rule, streak
 * scoring, jokers, what may be taken while cards move, the win notice, the highscore, and that
 * either game's start resets the pyramid table it shares with Pyramid 13.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/games/pyramid/pyramid13.h"
#include "game/games/pyramid/pyramid_table.h"
#include "game/games/pyramid_hilo/pyramid_hilo.h"
#include "game/games/pyramid_hilo/pyramid_hilo_rules.h"
#include "game/model/message.h"
#include "tests/game/games/pyramid/pyramid_test_support.h"

using namespace velva::game;
using namespace velva::game::testing;

namespace {

// Centre of the stock card, where a click turns the next card.
constexpr Point STOCK{120 + 36, 40 + 48};

// Notices land here instead of being shown, one "title|text" string each.
std::vector<std::string> notices;
void RecordNotice(const std::string& title, const std::string& text) {
  notices.push_back(title + "|" + text);
}

class HiLoTest : public GameTest {
 protected:
  HiLoTest() : GameTest(PyramidHiLoGame()) {}
  void SetUp() override {
    GameTest::SetUp();
    notices.clear();
    // Set after the base SetUp so notices during the test are caught; TearDown removes the sink
    // before the base tears down.
    SetGameMessageSink(RecordNotice);
  }
  void TearDown() override {
    SetGameMessageSink(nullptr);
    GameTest::TearDown();
  }

  // Deals, lets the 28 cards fly in one after another and the free ones turn up.
  void Deal(const std::vector<std::pair<int32_t, int32_t>>& placed) {
    int32_t deck[52];
    MakeDeck(deck, placed);
    ASSERT_TRUE(HiLoNewWithDeck(state, deck));
    Settle();
  }

  // The flag makes it a right click, which spends a joker instead of applying the fit rule.
  void TakeBottomCard(int32_t column, bool joker = false) {
    Click(BottomCard(column), joker);
    Settle();
  }

  PyramidTable& table = pyramidTable;
};

// A card fits when its rank is one above or below the top, king and ace counting as neighbours;
// same rank, two apart, or queen on ace do not fit.
TEST(HiLoFitsTest, RanksOneApartWithAceAndKingAsNeighbours) {
  const struct {
    int32_t top, card;
    bool fits;
  } cases[] = {
      {Card(0, 13), Card(1, 1), true},   // ace on king
      {Card(0, 1), Card(3, 13), true},   // king on ace
      {Card(0, 1), Card(2, 2), true},    // 2 on ace
      {Card(0, 2), Card(1, 1), true},    // ace on 2
      {Card(0, 13), Card(0, 12), true},  // queen on king
      {Card(0, 1), Card(1, 12), false},  // queen on ace
      {Card(0, 5), Card(1, 5), false},
      {Card(0, 5), Card(1, 7), false},
      {Card(0, 13), Card(0, 2), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HiLoFits(c.top, c.card), c.fits) << "card " << c.card << " on " << c.top;
  }
}

TEST_F(HiLoTest, DealTurnsOneStockCardAndFreesTheBottomRowFaceUp) {
  int32_t deck[52];
  MakeDeck(deck, {});
  // Before any settle, the 28 pyramid cards wait in the queue at 50 ms each; 52 − 28 = 24 stock
  // cards, minus one turned to the waste, leaves 23.
  ASSERT_TRUE(HiLoNewWithDeck(state, deck));
  EXPECT_EQ(state.name, "Pyramid HiLo");
  EXPECT_EQ(QueuedMoves.size(), 28u) << "the deal flies in one card after another";
  EXPECT_EQ(QueuedMoves[0].duration, 50);
  EXPECT_EQ(table.stockCount, 23);
  EXPECT_EQ(table.wasteCount, 1);
  EXPECT_EQ(table.waste[0].card, deck[51]);
  EXPECT_EQ(table.waste[0].place, 0);
  EXPECT_EQ(HiLoJokers(), 2);
  Settle();
  // Once settled, the bottom row is free, every pyramid card has faceDown 1 and place 2, and
  // cardsLeft counts all 28.
  for (int32_t i = 0; i < 28; ++i) {
    EXPECT_EQ(table.pyramid[i].state, i >= 21 ? STATE_FREE : STATE_LYING) << "card " << i;
    EXPECT_EQ(table.pyramid[i].faceDown, 1);
    EXPECT_EQ(table.pyramid[i].place, 2);
  }
  EXPECT_EQ(table.cardsLeft, 28);
}

TEST_F(HiLoTest, FiveFittingRemovalsInARowScore300) {
  // Waste top 5, then 6 to 10 across the bottom row, each one rank above the last.
  Deal({{51, Card(0, 5)},
        {21, Card(0, 6)}, {22, Card(0, 7)}, {23, Card(0, 8)}, {24, Card(0, 9)}, {25, Card(0, 10)}});
  state.statistic[HIGHSCORE] = 0;
  // Each removal in an unbroken row adds 10 more than the one before: 40, +50 = 90, +60 = 150, +70
  // = 220, +80 = 300.
  const int32_t expected[] = {40, 90, 150, 220, 300};
  for (int32_t column = 0; column < 5; ++column) {
    TakeBottomCard(column);
    EXPECT_EQ(table.score, expected[column]) << "removal " << column + 1;
  }
  EXPECT_EQ(HiLoStreak(), 5);
  EXPECT_EQ(state.statistic[HIGHSCORE], 300);
  EXPECT_EQ(table.waste[table.wasteCount - 1].card, Card(0, 10));
  // Taken cards report place 4, and five taken leave 23 of 28.
  EXPECT_EQ(table.pyramid[21].place, 4);
  EXPECT_EQ(table.cardsLeft, 23);
}

TEST_F(HiLoTest, TurningAStockCardStartsTheRowAgain) {
  // After 6 on 5 scores 40, turning the 7 resets the streak, so 8 on 7 again scores 40, for 80.
  Deal({{51, Card(0, 5)}, {50, Card(1, 7)}, {21, Card(0, 6)}, {22, Card(0, 8)}});
  TakeBottomCard(0);
  EXPECT_EQ(table.score, 40);
  Click(STOCK);
  EXPECT_EQ(HiLoStreak(), 0);
  EXPECT_EQ(table.waste[table.wasteCount - 1].card, Card(1, 7));
  TakeBottomCard(1);
  EXPECT_EQ(table.score, 80);
}

TEST_F(HiLoTest, JokerTakesAnyFreeCardWithoutScoringOrBreakingTheRow) {
  Deal({{51, Card(0, 5)}, {21, Card(0, 6)}, {22, Card(3, 12)}, {23, Card(1, 11)}});
  TakeBottomCard(0);                 // 6 on 5: 40
  TakeBottomCard(1, /*joker=*/true); // the queen, whatever the top
  EXPECT_EQ(table.score, 40);
  // The joker leaves the streak at 1 and the score alone, so the jack on the queen scores the
  // second step, 50, for 90.
  EXPECT_EQ(HiLoStreak(), 1);
  EXPECT_EQ(HiLoJokers(), 1);
  EXPECT_EQ(table.waste[table.wasteCount - 1].card, Card(3, 12));
  TakeBottomCard(2);                 // jack on queen: the row goes on with 50
  EXPECT_EQ(table.score, 90);
}

TEST_F(HiLoTest, JokersRunOutAndAreNotSpentOnEmptyTable) {
  Deal({});
  // A right click on no card keeps both jokers.
  Click(Point{700, 550}, /*right=*/true);
  EXPECT_EQ(HiLoJokers(), 2) << "nothing under the pointer";
  TakeBottomCard(0, true);
  TakeBottomCard(1, true);
  EXPECT_EQ(HiLoJokers(), 0);
  // With no joker left, the third right click takes nothing: card 23 stays at place 2 and 26 cards
  // remain.
  TakeBottomCard(2, true);
  EXPECT_EQ(table.pyramid[23].place, 2);
  EXPECT_EQ(table.cardsLeft, 26);
}

TEST_F(HiLoTest, OnlyFaceUpCardsAtRestCanBeTaken) {
  // After jokers take 21 and 22, card 15's 7 fits on the waste top.
  Deal({{51, Card(0, 5)}, {15, Card(1, 7)}, {21, Card(2, 6)}, {22, Card(3, 6)}});
  const Point onCard15{179 + 36, 420};
  Click(Point{179 + 36, 380});  // covered: nothing happens
  EXPECT_EQ(table.pyramid[15].place, 2);
  // Jokers take 21 and 22; the waste top is then the 6 of Pik.
  TakeBottomCard(0, true);
  // The second joker click is not settled, so each frame step can be checked on its own.
  Click(BottomCard(1), true);
  Frame(200);  // the flight lands
  Frame(50);   // 15 is freed and starts turning up
  ASSERT_EQ(TurningCards.size(), 1u);
  EXPECT_EQ(table.pyramid[15].state, STATE_MOVING);
  Click(onCard15);
  EXPECT_EQ(table.pyramid[15].place, 2) << "a turning card cannot be taken";
  Settle();
  EXPECT_EQ(table.pyramid[15].state, STATE_FREE);
  // Once turned up and at rest, the 7 is taken and scores 40, the jokers having added nothing.
  Click(onCard15);
  EXPECT_EQ(table.pyramid[15].place, 4);
  EXPECT_EQ(table.score, 40);
}

TEST_F(HiLoTest, ClearedPyramidIsAnnouncedOncePerGame) {
  Deal({{51, Card(0, 5)}, {27, Card(0, 6)}});
  // Every other card is marked taken by hand so only card 27 remains; one frame alone brings no
  // notice.
  for (int32_t i = 0; i < 27; ++i) table.pyramid[i].place = 4;
  Frame();
  EXPECT_TRUE(notices.empty());
  TakeBottomCard(6);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], "You Win !!|Gratulation - Du hast es geschafft !!");
  EXPECT_EQ(table.cardsLeft, 0);
  // Later frames must not repeat the notice, and Start clears the announced flag.
  for (int i = 0; i < 5; ++i) Frame(20);
  EXPECT_EQ(notices.size(), 1u);
  game.Start(state);
  Frame();
  EXPECT_FALSE(HiLoWinAnnounced());
}

TEST_F(HiLoTest, HighscoreIsReplacedOnlyByAHigherScore) {
  Deal({{51, Card(0, 5)}, {21, Card(0, 6)}, {22, Card(0, 7)}});
  // 6 and 7 score 40 + 50 = 90, equal to the stored 90, so it stays.
  state.statistic[HIGHSCORE] = 90;
  TakeBottomCard(0);
  TakeBottomCard(1);
  EXPECT_EQ(table.score, 90);
  EXPECT_EQ(state.statistic[HIGHSCORE], 90);
}

// Both games use the same pyramidTable, so each Start must wipe what the other left: places,
// face-down marks, jokers, streak and piles.
TEST_F(HiLoTest, PyramidGamesDoNotLeakIntoEachOther) {
  Deal({{51, Card(0, 5)}, {21, Card(0, 6)}});
  TakeBottomCard(0);
  TakeBottomCard(1, true);
  const GameModule& pyramid13 = Pyramid13Game();
  pyramid13.Start(state);
  EXPECT_EQ(state.name, "Pyramid 13");
  EXPECT_EQ(table.score, 0);
  EXPECT_EQ(table.wasteCount, 0);
  for (int32_t i = 0; i < 28; ++i) {
    EXPECT_EQ(table.pyramid[i].place, 0);
    EXPECT_EQ(table.pyramid[i].faceDown, 0);
  }
  game.Start(state);
  EXPECT_EQ(HiLoJokers(), 2);
  EXPECT_EQ(HiLoStreak(), 0);
  EXPECT_EQ(table.removedCount, 0);
  EXPECT_EQ(table.wasteCount, 1);
}

TEST_F(HiLoTest, DescribeReportsPlacesJokersStreakAndCardsLeft) {
  Deal({});
  const std::string line = game.Describe(state);
  // Right after the deal the description lists pyramid places and the jokers, streak and
  // cards-left counts.
  EXPECT_NE(line.find("\"place\":2"), std::string::npos) << line;
  EXPECT_NE(line.find("\"jokers\":2,\"streak\":0,\"cardsLeft\":28"), std::string::npos) << line;
  EXPECT_EQ(game.Score(state), 0);
}

}  // namespace
