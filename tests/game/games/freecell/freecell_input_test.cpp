/*
 * Checks FreeCellInput frame by frame: each Frame call sets the global mouse position and left
 * button, then runs one input step. A press lifts cards into the drag state that FreeCellDrag
 * exposes. Frames with the button held only carry them, and the release frame drops them where the
 * pointer is. FreeCellDescribe reports the piles and the held cards as one JSON-like line.
 */
#include <gtest/gtest.h>

#include "freecell_table.h"
#include "game/games/freecell/freecell.h"
#include "game/model/deck.h"

using namespace velva::game::testing;
using namespace velva::game;

namespace {

void Frame(GameState& state, Point at, bool left) {
  mouse = at;
  mouseLeft = left ? 1 : 0;
  FreeCellInput(state);
}

TEST(FreeCellInput, PressPicksUpHoldingCarriesReleaseDrops) {
  GameState state;
  SeedRandom(3);
  FreeCellNew(state);
  Frame(state, {700, 550}, false);  // settle the previous-button flag
  // Column 4 gets six cards in the deal, so row 5 is its open card.
  const int32_t top = state.stack[4][5];

  Frame(state, On(ColumnCardPosition(4, 5)), true);
  ASSERT_EQ(FreeCellDrag().count, 1);
  Frame(state, On(CellPosition(1)), true);  // still held: nothing is dropped
  EXPECT_EQ(FreeCellDrag().count, 1);
  EXPECT_EQ(state.freeCell[1], -1);
  EXPECT_NE(FreeCellDescribe(state).find("\"held\":[{\"card\":" + std::to_string(top)),
            std::string::npos);

  Frame(state, On(CellPosition(1)), false);
  EXPECT_EQ(FreeCellDrag().count, 0);
  // The release over cell 1 puts the card there and shortens column 4 from 6 cards to 5.
  EXPECT_EQ(state.freeCell[1], top);
  EXPECT_EQ(state.stackCount[4], 5);

  Frame(state, On(ColumnCardPosition(0, 6)), true);
  EXPECT_EQ(FreeCellDrag().count, 1);
  FreeCellNew(state);  // a new deal drops whatever was held
  EXPECT_EQ(FreeCellDrag().count, 0);
  // Leaves the shared button released for later tests.
  mouseLeft = 0;
}

TEST(FreeCellDescribe, ListsEveryPileInTableOrder) {
  GameState state = Table({{Card(PIK, 3), Card(KARO, 12)}});
  state.freeCell[1] = Card(HERZ, 0);
  state.foundation[0] = Card(KREUZ, 1), state.foundationCount[0] = 2;
  const std::string text = FreeCellDescribe(state);
  // Column rows sit 30 px apart from (60, 120), and cells sit 75 px apart from x 10. An empty cell
  // reports card -1.
  EXPECT_EQ(text.rfind("\"piles\":{\"columns\":[[{\"card\":42,\"x\":60,\"y\":120,\"state\":2,", 0), 0u)
      << text;
  EXPECT_NE(text.find("{\"card\":25,\"x\":60,\"y\":150,\"state\":1,"), std::string::npos);
  EXPECT_NE(text.find("\"cells\":[{\"card\":-1,\"x\":10,\"y\":10,"), std::string::npos);
  EXPECT_NE(text.find("{\"card\":26,\"x\":85,\"y\":10,"), std::string::npos);
  EXPECT_NE(text.find("\"foundations\":[{\"card\":1,\"x\":400,\"y\":10,\"state\":2,\"selected\":0,"
                      "\"faceDown\":0,\"count\":2}"),
            std::string::npos);
  EXPECT_NE(text.find("\"held\":[]}"), std::string::npos);
  // Twelve arrays in all: the outer column list, its 8 columns, the cells, the foundations and the
  // held cards.
  EXPECT_EQ(std::count(text.begin(), text.end(), '['), 1 + 8 + 3);
}

}  // namespace
