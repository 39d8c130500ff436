/*
 * Exercises Pyramid 13 through the game's own input. A fixture builds a deck with chosen cards at
 * chosen deck positions, deals it and lets the animations settle, and the tests then click at
 * fixed screen points. The checks cover the pyramid layout, scoring of sets that sum to 13,
 * dropping overfull selections, combining with the stock and waste tops, the removed pile's wrap,
 * the highscore and where it is stored, a fresh start and the text description. A second group
 * checks that the help pages of both pyramid games close only on OK.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/games/pyramid/pyramid13.h"
#include "game/games/pyramid/pyramid13_rules.h"
#include "game/games/pyramid/pyramid_table.h"
#include "game/games/pyramid/pyramid_view_common.h"
#include "game/games/pyramid_hilo/pyramid_hilo.h"
#include "tests/game/games/pyramid/pyramid_test_support.h"

using namespace velva::game;
using namespace velva::game::testing;
namespace gfx = velva::gfx;

namespace {

// Centres of the pile, stock top and waste top cards: each is a card's top-left corner plus 36
// across and 48 down.
constexpr Point PILE{120 + 36, 40 + 48};
constexpr Point STOCK_TOP{200 + 36, 40 + 48};
constexpr Point WASTE_TOP{520 + 36, 40 + 48};

class Pyramid13Test : public GameTest {
 protected:
  Pyramid13Test() : GameTest(Pyramid13Game()) {}

  // Deals the deck and lets the 28 cards land.
  void Deal(const std::vector<std::pair<int32_t, int32_t>>& placed) {
    // Positions in `placed` are deck indices: the tests use 21..27 for the bottom row and 51 and
    // 50 for the stock top and the card under it.
    int32_t deck[52];
    MakeDeck(deck, placed);
    ASSERT_TRUE(PyramidDealDeck(state, deck));
    Settle();
  }

  PyramidTable& table = pyramidTable;
};

// Row 1 starts at (364, 120), row 7 spans x 142 to 598 at y 408, and the 24 left-over cards form
// the stock with deck[51] on top.
TEST_F(Pyramid13Test, DealLaysSevenRowsAndFreesTheBottomRowOnceLanded) {
  Deal({});
  EXPECT_EQ(state.name, "Pyramid 13");
  EXPECT_EQ(table.pyramidCount, 28);
  EXPECT_EQ(table.stockCount, 24);
  EXPECT_EQ(table.stock[23].card, state.deck[51]);
  EXPECT_EQ(table.pyramid[0].x, 364);
  EXPECT_EQ(table.pyramid[0].y, 120);
  EXPECT_EQ(table.pyramid[21].x, 142);
  EXPECT_EQ(table.pyramid[27].x, 598);
  EXPECT_EQ(table.pyramid[27].y, 408);
  for (int32_t i = 0; i < 28; ++i) {
    EXPECT_EQ(table.pyramid[i].state, i >= 21 ? STATE_FREE : STATE_LYING) << "card " << i;
  }
}

struct ScoreCase {
  std::vector<int32_t> cards;  // values placed in the bottom row and clicked in order
  int32_t points;
};

// Each case sums to 13 and scores ten times the square of its card count: one card 1·1·10 = 10,
// two 2·2·10 = 40, three 3·3·10 = 90.
TEST_F(Pyramid13Test, ThirteenScoresSquareOfCardCountTimesTen) {
  const ScoreCase cases[] = {{{13}, 10}, {{12, 1}, 40}, {{10, 2, 1}, 90}};
  for (const ScoreCase& c : cases) {
    // SetUp is run again so each case starts from a fresh table.
    SetUp();
    std::vector<std::pair<int32_t, int32_t>> placed;
    for (size_t i = 0; i < c.cards.size(); ++i) {
      placed.push_back({21 + int32_t(i), Card(int32_t(i), c.cards[i])});
    }
    Deal(placed);
    // The highscore is cleared so it must follow the score up to c.points.
    state.statistic[HIGHSCORE] = 0;
    for (size_t i = 0; i < c.cards.size(); ++i) Click(BottomCard(int32_t(i)));
    EXPECT_EQ(table.score, c.points) << c.cards.size() << " cards";
    EXPECT_EQ(state.statistic[HIGHSCORE], c.points);
    // Removed cards fly before they count in removedCount, hence the settle.
    Settle();
    EXPECT_EQ(table.removedCount, int32_t(c.cards.size()));
    for (size_t i = 0; i < c.cards.size(); ++i) {
      EXPECT_EQ(table.pyramid[21 + i].state, STATE_REMOVED);
      EXPECT_EQ(table.removed[i].card, Card(int32_t(i), c.cards[i]));
    }
  }
}

TEST_F(Pyramid13Test, OverfullSelectionIsDroppedAndItsSumStays) {
  // 8 then 7 give 15, past 13: the selection is cleared without scoring, but selectionSum keeps
  // 15.
  Deal({{21, Card(0, 8)}, {22, Card(1, 7)}});
  Click(BottomCard(0));
  EXPECT_EQ(table.selectionCount, 1);
  EXPECT_EQ(table.pyramid[21].selected, 1);
  Click(BottomCard(1));
  EXPECT_EQ(table.score, 0);
  EXPECT_EQ(table.selectionCount, 0);
  EXPECT_EQ(table.selectionSum, 15);
  EXPECT_EQ(table.pyramid[21].selected, 0);
  EXPECT_EQ(table.pyramid[22].selected, 0);
  EXPECT_EQ(table.pyramid[21].state, STATE_FREE);
}

TEST_F(Pyramid13Test, PyramidCardCombinesWithStockTopWhichRevealsTheNext) {
  // 6 + 7 = 13 with two cards scores 40; the stock then has 23 cards and its new top is the card
  // dealt at deck[50].
  Deal({{21, Card(0, 6)}, {51, Card(1, 7)}, {50, Card(2, 9)}});
  Click(BottomCard(0));
  Click(STOCK_TOP);
  EXPECT_EQ(table.score, 40);
  EXPECT_EQ(table.stockCount, 23);
  EXPECT_EQ(table.stock[22].card, Card(2, 9));
  EXPECT_EQ(table.selectionSum, 13);
}

// Thirty clicks are more than enough: 23 turns move the stock to the waste down to its last card
// and the rest change nothing, so the last card turned is deck[29], lying free at x 520.
TEST_F(Pyramid13Test, PileTurnsUntilOneCardIsLeft) {
  Deal({});
  for (int i = 0; i < 30; ++i) {
    Click(PILE);
    Settle();
  }
  EXPECT_EQ(table.stockCount, 1);
  EXPECT_EQ(table.wasteCount, 23);
  EXPECT_EQ(table.waste[22].card, state.deck[29]);
  EXPECT_EQ(table.waste[22].state, STATE_FREE);
  EXPECT_EQ(table.waste[22].x, 520);
}

TEST_F(Pyramid13Test, WasteTopCombinesWithAPyramidCard) {
  // The pile turn puts the 6 on the waste; 7 + 6 = 13 scores 40 and empties the waste.
  Deal({{21, Card(0, 7)}, {51, Card(1, 6)}});
  Click(PILE);
  Settle();
  ASSERT_EQ(table.wasteCount, 1);
  Click(BottomCard(0));
  Click(WASTE_TOP);
  EXPECT_EQ(table.score, 40);
  EXPECT_EQ(table.wasteCount, 0);
}

TEST_F(Pyramid13Test, TurningWhileTheWasteTopIsSelectedDropsTheWholeSelection) {
  // 1 + 6 = 7 makes an open two-card selection; turning the pile must drop it from both cards.
  Deal({{22, Card(0, 1)}, {51, Card(1, 6)}});
  Click(PILE);
  Settle();
  Click(BottomCard(1));
  Click(Point{515, 135});  // the waste top takes a wider pointer box
  ASSERT_EQ(table.selectionSum, 7);
  ASSERT_EQ(table.selectionCount, 2);
  Click(PILE);
  EXPECT_EQ(table.pyramid[22].selected, 0);
  EXPECT_EQ(table.waste[0].selected, 0);
  EXPECT_EQ(table.selectionCount, 0);
  EXPECT_EQ(table.wasteCount, 2);
}

TEST_F(Pyramid13Test, RightButtonClearsTheSelection) {
  Deal({{21, Card(0, 5)}});
  Click(BottomCard(0));
  ASSERT_EQ(table.pyramid[21].selected, 1);
  // The right button is read from the global mouseRight during one frame, then released so later
  // input is unaffected.
  mouseRight = 1;
  Frame();
  mouseRight = 0;
  EXPECT_EQ(table.pyramid[21].selected, 0);
  EXPECT_EQ(table.selectionCount, 0);
  EXPECT_EQ(table.selectionSum, 0);
}

TEST_F(Pyramid13Test, CoveredCardsCannotBeSelected) {
  // The click lands on the upper part of card 15 (row 6), which is not free, so even a 13 there is
  // not taken.
  Deal({{15, Card(0, 13)}});
  Click(Point{179 + 36, 370});
  EXPECT_EQ(table.pyramid[15].selected, 0);
  EXPECT_EQ(table.score, 0);
}

TEST_F(Pyramid13Test, RemovedPileWrapsToANewColumnAfterThirteenCards) {
  // The removed pile steps 20 down per card from y 300, so card 12 sits at y 540; card 13 starts a
  // new column 40 to the right, at x 42.
  EXPECT_EQ(RemovedPilePosition(0).y, 300);
  EXPECT_EQ(RemovedPilePosition(12).x, 2);
  EXPECT_EQ(RemovedPilePosition(12).y, 540);
  EXPECT_EQ(RemovedPilePosition(13).x, 42);
  EXPECT_EQ(RemovedPilePosition(13).y, 300);
  Deal({{21, Card(0, 13)}});
  // With 13 cards already removed, the next one flies to the second column's first slot.
  table.removedCount = 13;
  Click(BottomCard(0));
  ASSERT_FALSE(MovingCards.empty());
  EXPECT_EQ(MovingCards[0].targetX, 42);
  EXPECT_EQ(MovingCards[0].targetY, 300);
  Settle();
  EXPECT_EQ(table.removedCount, 14);
  EXPECT_EQ(table.removed[13].card, Card(0, 13));
}

TEST_F(Pyramid13Test, HighscoreIsRaisedOnlyPastItAndKeptAtByte28) {
  Deal({{21, Card(0, 13)}, {22, Card(1, 13)}});
  // Each king scores 10: after the first, 10 is below 15 and the highscore stays; after the
  // second, 20 passes it.
  state.statistic[HIGHSCORE] = 15;
  Click(BottomCard(0));
  EXPECT_EQ(state.statistic[HIGHSCORE], 15);
  EXPECT_EQ(HighscoreColour(table.score, state.statistic[HIGHSCORE]), TEXT_WHITE);
  Click(BottomCard(1));
  EXPECT_EQ(state.statistic[HIGHSCORE], 20);
  EXPECT_EQ(HighscoreColour(table.score, state.statistic[HIGHSCORE]), HIGHSCORE_REACHED);
  // The highscore is read straight from the statistics bytes at offset 28 to check where it is
  // stored.
  int32_t stored = 0;
  std::memcpy(&stored, reinterpret_cast<const char*>(state.statistic.data()) + 28, 4);
  EXPECT_EQ(stored, 20);
}

TEST(HighscoreColourTest, TurnsWhenTheScoreReachesTheHighscore) {
  // The colour turns once the score is at least the highscore: 129 against 130 stays white, 130
  // turns.
  EXPECT_EQ(HighscoreColour(0, 0), HIGHSCORE_REACHED);
  EXPECT_EQ(HighscoreColour(129, 130), TEXT_WHITE);
  EXPECT_EQ(HighscoreColour(130, 130), HIGHSCORE_REACHED);
  EXPECT_EQ(HIGHSCORE_REACHED, gfx::RGB(82, 254, 241));
}

TEST_F(Pyramid13Test, NewGameStartsFromScratch) {
  Deal({{21, Card(0, 13)}});
  Click(BottomCard(0));
  Click(PILE);
  Settle();
  // Start on a played table resets score, piles and selection, and keeps a score panel.
  game.Start(state);
  EXPECT_EQ(table.score, 0);
  EXPECT_EQ(table.removedCount, 0);
  EXPECT_EQ(table.wasteCount, 0);
  EXPECT_EQ(table.stockCount, 24);
  EXPECT_EQ(table.selectionSum, 0);
  EXPECT_NE(table.scorePanel, nullptr);
}

TEST_F(Pyramid13Test, DescribeListsThePiles) {
  Deal({});
  const std::string line = game.Describe(state);
  // The description must begin with the piles object, pyramid first.
  EXPECT_EQ(line.rfind("\"piles\":{\"pyramid\":[{\"card\":", 0), 0u) << line;
  EXPECT_NE(line.find("\"removed\":[]"), std::string::npos);
  EXPECT_NE(line.find("\"selectionSum\":0"), std::string::npos);
  EXPECT_EQ(game.Score(state), 0);
}

}  // namespace

namespace {

TEST(PyramidHelpTest, BothHelpPagesCloseOnTheOkClickOfThePreviousFrame) {
  ResetScreenButtons();
  // Both games use the same screen buttons, so the same checks run on each.
  for (const GameModule* game : {&Pyramid13Game(), &PyramidHiLoGame()}) {
    GameState state;
    state.screen = SCREEN_HELP;
    // With clicked at -1 the page stays open and places OK at (360, 500).
    state.clicked = -1;
    game->Help(state);
    EXPECT_EQ(state.screen, SCREEN_HELP) << game->name;
    EXPECT_EQ(buttonList[0].x, 360);
    EXPECT_EQ(buttonList[0].y, 500) << "OK stands below the text";
    state.clicked = 1;  // "Cancel" does not close it
    game->Help(state);
    EXPECT_EQ(state.screen, SCREEN_HELP) << game->name;
    // Clicked 0 is OK: the page returns to play and moves the button off the surface to y -35.
    state.clicked = 0;
    game->Help(state);
    EXPECT_EQ(state.screen, SCREEN_PLAY) << game->name;
    EXPECT_EQ(buttonList[0].y, -35) << "parked above the surface";
  }
  // Clears the GUI state the help pages left for later tests.
  ResetGui();
}

}  // namespace
