/*
 * Checks the Fast15 rules through the game module alone. A deck laid out by MakeDeck is dealt with
 * Fast15DealDeck, clicks land on grid place centres, and Frame or Settle advance the card flights.
 * Assertions read the shared fast15Table, the flight lists QueuedMoves and MovingCards, the
 * PointSprites and PointLabels that a scoring removal creates, and the HIGHSCORE statistic.
 * Scoring is also checked without any table through Fast15SelectionPoints. Because the table and
 * the mouse are globals, SetUp runs one Update before each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/games/fast15/fast15.h"
#include "game/games/fast15/fast15_rules.h"
#include "game/model/deck.h"
#include "tests/support/game_fixture.h"

using namespace velva::game;
using namespace velva::game::testing;

namespace {

// Centre of grid place 0..15.
Point Place(int32_t place) {
  // Adds half a card to the place's corner, so a click lands inside the card.
  const Point at = Fast15PlacePosition(place);
  return Point{at.x + CARD_WIDTH / 2, at.y + CARD_HEIGHT / 2};
}

class Fast15Test : public GameTest {
 protected:
  Fast15Test() : GameTest(Fast15Game()) {}
  void SetUp() override {
    GameTest::SetUp();
    game.Update(state);  // forget a button held at the end of an earlier test
  }

  // Deals the deck of MakeDeck(placed) and lets the deal land.
  void Deal(const std::vector<std::pair<int32_t, int32_t>>& placed) {
    int32_t deck[52];
    MakeDeck(deck, placed);
    ASSERT_TRUE(Fast15DealDeck(state, deck));
    // Settle runs the flights to their end, so every grid card is free and clickable before the
    // test clicks.
    Settle();
  }

  // Alias for the global table that the module reads and writes; it lives on between tests.
  Fast15Table& table = fast15Table;
};

TEST(Fast15PointsTest, SumsOfFifteenWithoutHighCardsAndSetsOfFourHighCards) {
  // A sum of fifteen pays ten times the card count per card: two cards give 2 * 20 = 40, three
  // give 3 * 30 = 90, five give 5 * 50 = 250 and eight give 8 * 80 = 640. A set of four tens,
  // jacks, queens or kings pays 30 each, 120 in all.
  const struct {
    std::vector<int32_t> values;  // 1 ace .. 13 king, suits cycling
    int32_t points;
  } cases[] = {
      {{7, 8}, 40},
      {{6, 9}, 40},
      {{5, 5, 5}, 90},
      {{1, 2, 3, 4, 5}, 250},
      {{1, 1, 1, 1, 2, 2, 2, 5}, 640},
      {{10, 2, 2, 1}, 0},   // a ten never joins a sum
      {{11, 4}, 0},         // nor does a jack
      {{7, 9}, 0},
      {{7}, 0},
      {{}, 0},
      {{13, 13, 13, 13}, 120},
      {{10, 10, 10, 10}, 120},
      {{11, 11, 11, 11}, 120},
      {{12, 12, 12, 12}, 120},
      {{9, 9, 9, 9}, 0},    // four nines are no set
      {{13, 13, 13}, 0},
      {{11, 12, 13, 13}, 0},
  };
  for (const auto& c : cases) {
    std::vector<int32_t> cards;
    // Suits cycle with the index, so up to four equal values are still different cards. The
    // eight-card case gets suits 0, 1, 2, 3, 0, 1, 2, 3.
    for (size_t i = 0; i < c.values.size(); ++i) cards.push_back(Card(int32_t(i % 4), c.values[i]));
    EXPECT_EQ(Fast15SelectionPoints(cards.data(), int32_t(cards.size())), c.points)
        << ::testing::PrintToString(c.values);
  }
}

TEST_F(Fast15Test, DealFliesSixteenCardsInOneAfterAnotherAndStacksTheRest) {
  int32_t deck[52];
  // Reversed, so every position's card is known: deck[k] = 51 - k.
  for (int32_t i = 0; i < 52; ++i) deck[i] = 51 - i;
  ASSERT_TRUE(Fast15DealDeck(state, deck));
  EXPECT_EQ(state.name, "Fast15");
  // Each grid place gets its own 100 ms flight from (0, 0), queued rather than started.
  ASSERT_EQ(QueuedMoves.size(), 16u);
  for (int32_t k = 0; k < 16; ++k) {
    const MovingCard& flight = QueuedMoves[size_t(k)];
    EXPECT_EQ(flight.card, &table.grid[k]);
    EXPECT_EQ(flight.duration, 100);
    EXPECT_EQ(flight.startX, 0);
    EXPECT_EQ(flight.startY, 0);
    EXPECT_EQ(table.grid[k].card, deck[k]);
    EXPECT_EQ(table.grid[k].state, STATE_MOVING);
  }
  // Targets follow x = 200 + 77 * (k % 4) and y = 20 + 101 * (k / 4): place 5 goes to (277, 121)
  // and place 15 to (431, 323).
  EXPECT_EQ(QueuedMoves[5].targetX, 277);
  EXPECT_EQ(QueuedMoves[5].targetY, 121);
  EXPECT_EQ(QueuedMoves[15].targetX, 431);
  EXPECT_EQ(QueuedMoves[15].targetY, 323);
  EXPECT_EQ(table.stockCount, 36);
  // The stock holds deck[16..51], with deck[51] on top at stock[35], so replacements come from the
  // end of the deck first.
  EXPECT_EQ(table.stock[35].card, deck[51]);
  EXPECT_EQ(table.stock[0].card, deck[16]);
  EXPECT_EQ(table.stock[0].state, STATE_LYING);
  EXPECT_EQ(table.score, 0);

  Frame(0);
  // A zero-length frame starts only the head of the queue.
  EXPECT_EQ(MovingCards.size(), 1u) << "one card flies at a time";
  Settle();
  for (int32_t k = 0; k < 16; ++k) EXPECT_EQ(table.grid[k].state, STATE_FREE) << k;
}

TEST_F(Fast15Test, ShuffledDealUsesEveryCardOnce) {
  // Start shuffles with the seeded random source. Sorting the grid and stock cards must give
  // exactly 0..51.
  SeedRandom(5);
  game.Start(state);
  std::vector<int32_t> cards;
  for (int32_t k = 0; k < 16; ++k) cards.push_back(table.grid[k].card);
  for (int32_t i = 0; i < table.stockCount; ++i) cards.push_back(table.stock[i].card);
  std::sort(cards.begin(), cards.end());
  ASSERT_EQ(cards.size(), 52u);
  for (int32_t i = 0; i < 52; ++i) EXPECT_EQ(cards[size_t(i)], i);
}

TEST_F(Fast15Test, SevenThenEightRemovesBothForFortyAsTwoLabelsOfTwenty) {
  // Deck index 0 lands on place 0 and index 5 on place 5. Indices 51 and 50 are the stock top and
  // the card under it.
  Deal({{0, Card(0, 7)}, {5, Card(1, 8)}, {51, Card(2, 1)}, {50, Card(3, 2)}});
  Click(Place(0));
  EXPECT_EQ(table.grid[0].selected, 1);
  EXPECT_EQ(table.score, 0);
  Click(Place(5));
  EXPECT_EQ(table.score, 40);
  EXPECT_EQ(state.statistic[HIGHSCORE], 40);
  // Each removed card gets one sprite, starting from its place corner: place 0 at (200, 20) and
  // place 5 at (277, 121). Each label shows the per-card 20, not the 40 total.
  ASSERT_EQ(PointSprites.size(), 2u);
  EXPECT_EQ(PointSprites[0].startX, 200);
  EXPECT_EQ(PointSprites[0].startY, 20);
  EXPECT_EQ(PointSprites[1].startX, 277);
  EXPECT_EQ(PointSprites[1].startY, 121);
  EXPECT_TRUE(std::any_of(PointLabels.begin(), PointLabels.end(),
                          [](const PointLabel& l) { return l.points == 20; }));
  EXPECT_FALSE(std::any_of(PointLabels.begin(), PointLabels.end(),
                           [](const PointLabel& l) { return l.points == 40; }));
  // Both places refilled unselected, top of the stock first, in place order.
  EXPECT_EQ(table.grid[0].card, Card(2, 1));
  EXPECT_EQ(table.grid[5].card, Card(3, 2));
  EXPECT_EQ(table.grid[0].selected, 0);
  EXPECT_EQ(table.grid[5].selected, 0);
  EXPECT_EQ(table.stockCount, 34);
}

TEST_F(Fast15Test, AceToFiveScoresFiftyPerCard) {
  // Five cards summing to fifteen pay 5 * 50 = 250, with one sprite each.
  Deal({{0, Card(0, 1)}, {1, Card(0, 2)}, {2, Card(0, 3)}, {3, Card(0, 4)}, {4, Card(0, 5)}});
  for (int32_t k = 0; k < 5; ++k) Click(Place(k));
  EXPECT_EQ(table.score, 250);
  ASSERT_EQ(PointSprites.size(), 5u);
  EXPECT_EQ(PointLabels.back().points, 50);
}

TEST_F(Fast15Test, TenWithLowCardsAddingToFifteenStaysSelected) {
  Deal({{0, Card(0, 10)}, {1, Card(0, 2)}, {2, Card(1, 2)}, {3, Card(0, 1)}});
  // 10 + 2 + 2 + 1 is fifteen, but the ten keeps the selection from scoring. All four cards stay
  // selected and the stock keeps 36.
  for (int32_t k = 0; k < 4; ++k) Click(Place(k));
  EXPECT_EQ(table.score, 0);
  EXPECT_EQ(table.stockCount, 36);
  for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(table.grid[k].selected, 1) << k;
  // Taking the ten out leaves 2 + 2 + 1: still nothing; an overfull selection
  // also just waits for the player.
  Click(Place(0));
  EXPECT_EQ(table.grid[0].selected, 0);
  EXPECT_EQ(table.score, 0);
}

TEST_F(Fast15Test, FourKingsScoreThirtyEachAndMixedHighCardsAreRefused) {
  Deal({{0, Card(0, 13)}, {1, Card(1, 13)}, {2, Card(2, 13)}, {3, Card(3, 13)},
        {4, Card(0, 11)}, {5, Card(0, 12)}, {6, Card(1, 12)}, {7, Card(0, 10)}});
  // A jack, two queens and a ten are refused as a set. Clicking a selected place again unselects
  // it.
  for (int32_t k = 4; k < 8; ++k) Click(Place(k));
  EXPECT_EQ(table.score, 0);
  for (int32_t k = 4; k < 8; ++k) Click(Place(k));  // deselect again
  for (int32_t k = 0; k < 4; ++k) Click(Place(k));
  EXPECT_EQ(table.score, 120);
  ASSERT_EQ(PointSprites.size(), 4u);
  EXPECT_EQ(PointLabels.back().points, 30);
  // Four cards are removed and four refilled: 36 - 4 = 32.
  EXPECT_EQ(table.stockCount, 32);
}

TEST_F(Fast15Test, ReplacementsFlyFromTheCornerOneAfterAnother) {
  Deal({{0, Card(0, 7)}, {1, Card(1, 8)}, {51, Card(2, 1)}, {50, Card(3, 2)}});
  Click(Place(0));
  Click(Place(1));
  // The click frame queued both and started the first.
  ASSERT_EQ(MovingCards.size(), 1u);
  ASSERT_EQ(QueuedMoves.size(), 1u);
  EXPECT_EQ(MovingCards[0].card, &table.grid[0]);
  // Replacement flights take 200 ms from the corner (0, 0). At 199 ms the card still moves, at 200
  // ms it lands, and the next flight starts only on the following frame.
  EXPECT_EQ(MovingCards[0].duration, 200);
  EXPECT_EQ(MovingCards[0].startX, 0);
  EXPECT_EQ(MovingCards[0].targetX, 200);
  EXPECT_EQ(QueuedMoves[0].card, &table.grid[1]);
  EXPECT_EQ(table.grid[1].state, STATE_MOVING);
  Frame(199);
  EXPECT_EQ(table.grid[0].state, STATE_MOVING);
  Frame(1);
  EXPECT_EQ(table.grid[0].state, STATE_FREE);
  EXPECT_TRUE(MovingCards.empty());
  Frame(0);
  ASSERT_EQ(MovingCards.size(), 1u);
  EXPECT_EQ(MovingCards[0].card, &table.grid[1]);
  Frame(200);
  EXPECT_EQ(table.grid[1].state, STATE_FREE);
  // Place 1 lands at its corner, (277, 20).
  EXPECT_EQ(table.grid[1].x, 277);
  EXPECT_EQ(table.grid[1].y, 20);
}

TEST_F(Fast15Test, OnceTheStockIsEmptyRemovedPlacesStayEmpty) {
  Deal({{0, Card(0, 7)}, {1, Card(1, 8)}, {2, Card(2, 6)}, {3, Card(3, 9)},
        {16, Card(2, 1)}});
  table.stockCount = 1;  // as after the 35th replacement: deck[16] is the last stock card
  Click(Place(0));
  Click(Place(1));
  // The 7 + 8 pair takes the last stock card for place 0, so place 1 gets nothing and reads -1.
  EXPECT_EQ(table.stockCount, 0);
  EXPECT_EQ(table.grid[0].card, Card(2, 1));
  EXPECT_EQ(table.grid[1].card, -1);
  Settle();
  // 6 + 9 then scores another 40 with no replacement left, leaving both places at -1 and nothing
  // in flight.
  Click(Place(2));
  Click(Place(3));
  EXPECT_EQ(table.score, 80);
  EXPECT_EQ(table.grid[2].card, -1);
  EXPECT_EQ(table.grid[3].card, -1);
  EXPECT_TRUE(MovingCards.empty() && QueuedMoves.empty());
  // An emptied place never joins a sum: ace + emptied place + ...
  Click(Place(1));
  EXPECT_EQ(table.score, 80);
  const std::string line = Fast15Describe(state);
  // The state line lists an empty stock array.
  EXPECT_NE(line.find("\"stock\":[]"), std::string::npos) << line;
}

TEST_F(Fast15Test, ClicksOutsideTheGridAndHeldButtonsChangeNothing) {
  Deal({});
  // (56, 88) lies on the stock, and x 274 falls between column 0's card and column 1 at 277.
  // Neither click selects anything.
  Click(Point{20 + 36, 40 + 48});  // the stock
  Click(Point{199 + 72 + 3, 60});  // the gap between two columns
  mouse = Place(0);
  // Holding the button over place 0 for two frames selects nothing; only the release frame does.
  mouseLeft = 1;
  Frame();
  Frame();
  for (int32_t k = 0; k < 16; ++k) EXPECT_EQ(table.grid[k].selected, 0) << k;
  mouseLeft = 0;
  Frame();
  EXPECT_EQ(table.grid[0].selected, 1) << "the release is the click";
}

TEST_F(Fast15Test, HighscoreRisesOnlyPastTheStoredOne) {
  Deal({{0, Card(0, 7)}, {1, Card(1, 8)}});
  // The stored 50 beats the 40 scored, so the statistic stays while the score still reads 40.
  state.statistic[HIGHSCORE] = 50;
  Click(Place(0));
  Click(Place(1));
  EXPECT_EQ(state.statistic[HIGHSCORE], 50);
  EXPECT_EQ(Fast15Score(state), 40);
}

TEST_F(Fast15Test, NewGameForgetsScoreSelectionAndFlights) {
  Deal({{0, Card(0, 7)}, {1, Card(1, 8)}, {2, Card(0, 2)}});
  Click(Place(0));
  Click(Place(1));
  Click(Place(2));
  ASSERT_EQ(table.score, 40);
  // Restarting redeals: the score is 0, the stock holds 36, 16 new deal flights are queued,
  // nothing is in flight and nothing is selected.
  game.Start(state);
  EXPECT_EQ(table.score, 0);
  EXPECT_EQ(table.stockCount, 36);
  EXPECT_EQ(QueuedMoves.size(), 16u);
  EXPECT_TRUE(MovingCards.empty());
  for (int32_t k = 0; k < 16; ++k) EXPECT_EQ(table.grid[k].selected, 0) << k;
}

TEST_F(Fast15Test, HelpPageClosesOnTheOkClickOfTheFrameBefore) {
  // Help places its OK button at (360, 500). state.clicked names the button pressed on the frame
  // before, and only 0 closes the page and parks the button at y -35.
  ResetScreenButtons();
  state.screen = SCREEN_HELP;
  state.clicked = -1;
  game.Help(state);
  EXPECT_EQ(state.screen, SCREEN_HELP);
  EXPECT_EQ(buttonList[0].x, 360);
  EXPECT_EQ(buttonList[0].y, 500);
  state.clicked = 1;  // "Cancel" is not the page's button
  game.Help(state);
  EXPECT_EQ(state.screen, SCREEN_HELP);
  state.clicked = 0;
  game.Help(state);
  EXPECT_EQ(state.screen, SCREEN_PLAY);
  EXPECT_EQ(buttonList[0].y, -35);
}

}  // namespace
