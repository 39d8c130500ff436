// Taking FreeCell moves back: every kind of move made by a drop and taken
// back on the table, moves that no longer fit, and the history with its
// flights back.
#include <gtest/gtest.h>

#include <string>

#include "freecell_table.h"
#include "game/animation/moving_cards.h"
#include "game/games/freecell/freecell.h"
#include "game/games/freecell/freecell_undo.h"
#include "game/model/clock.h"

using namespace velva::game::testing;
using namespace velva::game;

namespace {

// Everything the table shows, for comparing two tables.
std::string Shown(const GameState& state) {
  // Columns bottom to top, each closed by "| ", then the four cells, then each foundation as top
  // card "x" count, so equal strings mean equal tables for everything the tests compare.
  std::string out;
  for (int32_t c = 0; c < 8; ++c) {
    for (int32_t card : Column(state, c)) out += std::to_string(card) + " ";
    out += "| ";
  }
  for (int32_t i = 0; i < 4; ++i) out += std::to_string(state.freeCell[i]) + " ";
  for (int32_t i = 0; i < 4; ++i) {
    out += std::to_string(state.foundation[i]) + "x" + std::to_string(state.foundationCount[i]) + " ";
  }
  return out;
}

// Lifts at `from`, drops at `to` and returns the move the drop reports.
FreeCellMove Drag(GameState& state, Point from, Point to) {
  // A fresh DragState per call, so nothing held from an earlier drag carries into this one.
  DragState drag;
  PickUpCards(from, state, drag);
  return DropCards(to, state, drag);
}

// One drag per case, with the move DropCards must report for it.
struct Case {
  const char* what;
  Point from, to;
  FreeCellMove move;  // as DropCards reports it
};

TEST(FreeCellTakeBack, EveryKindOfMoveGoesBackToTheTableBeforeIt) {
  // Column 0: Pik 9, Herz 8. Column 1: Kreuz 10, Karo ace. Column 2: Herz 10.
  // Cells: Pik 7, Karo 3. Foundation 0: up to the Karo 2.
  const Case cases[] = {
      {"column to cell", On(ColumnCardPosition(1, 1)), On(CellPosition(2)),
       {PLACE_COLUMN, 1, PLACE_CELL, 2, 1, Card(KARO, 0)}},
      {"column to foundation", On(ColumnCardPosition(1, 1)), On(FoundationPosition(3)),
       {PLACE_COLUMN, 1, PLACE_FOUNDATION, 3, 1, Card(KARO, 0)}},
      {"run to column", On(ColumnCardPosition(0, 0)), On(ColumnCardPosition(2, 0)),
       {PLACE_COLUMN, 0, PLACE_COLUMN, 2, 2, Card(PIK, 8)}},
      {"cell to column", On(CellPosition(0)), On(ColumnCardPosition(0, 1)),
       {PLACE_CELL, 0, PLACE_COLUMN, 0, 1, Card(PIK, 6)}},
      {"cell to cell", On(CellPosition(0)), On(CellPosition(3)),
       {PLACE_CELL, 0, PLACE_CELL, 3, 1, Card(PIK, 6)}},
      {"cell to foundation", On(CellPosition(1)), On(FoundationPosition(0)),
       {PLACE_CELL, 1, PLACE_FOUNDATION, 0, 1, Card(KARO, 2)}},
  };
  // Every case starts from its own fresh table, so one case that fails to take back cannot spoil
  // the next.
  for (const Case& c : cases) {
    // "run to column" moves the Pik 9 and Herz 8 (two cards, reported by the Pik 9) onto the Herz
    // 10; "cell to foundation" puts the Karo 3 on foundation 0, which holds up to the Karo 2.
    GameState state = Table({{Card(PIK, 8), Card(HERZ, 7)},
                             {Card(KREUZ, 9), Card(KARO, 0)},
                             {Card(HERZ, 9)}});
    state.freeCell[0] = Card(PIK, 6);  // fits on the Herz 8
    state.freeCell[1] = Card(KARO, 2);
    state.foundation[0] = Card(KARO, 1), state.foundationCount[0] = 2;
    const std::string before = Shown(state);
    const FreeCellMove move = Drag(state, c.from, c.to);
    EXPECT_EQ(move.fromKind, c.move.fromKind) << c.what;
    EXPECT_EQ(move.from, c.move.from) << c.what;
    EXPECT_EQ(move.toKind, c.move.toKind) << c.what;
    EXPECT_EQ(move.to, c.move.to) << c.what;
    EXPECT_EQ(move.count, c.move.count) << c.what;
    EXPECT_EQ(move.card, c.move.card) << c.what;
    // Without this, the restore check below would also pass on a drag that changed nothing.
    ASSERT_NE(Shown(state), before) << c.what;
    ASSERT_TRUE(TakeBackMove(state, move)) << c.what;
    EXPECT_EQ(Shown(state), before) << c.what;
    // Once taken back, the move no longer matches the table, so a second take-back must fail and
    // touch nothing.
    EXPECT_FALSE(TakeBackMove(state, move)) << c.what << ": taken back already";
    EXPECT_EQ(Shown(state), before) << c.what;
  }
}

TEST(FreeCellTakeBack, NothingMovedIsNoMove) {
  GameState state = Table({{Card(PIK, 8), Card(HERZ, 7)}, {Card(KREUZ, 3)}});
  state.freeCell[0] = Card(KARO, 4);
  // Each drag here reports count 0: dropped where nothing takes it, put back on its own column, on
  // its own cell, or refused by a taken cell.
  EXPECT_EQ(Drag(state, On(ColumnCardPosition(0, 1)), {700, 550}).count, 0) << "went back";
  EXPECT_EQ(Drag(state, On(ColumnCardPosition(0, 1)), On(ColumnCardPosition(0, 0))).count, 0)
      << "put down on its own column";
  EXPECT_EQ(Drag(state, On(CellPosition(0)), On(CellPosition(0))).count, 0) << "its own cell";
  EXPECT_EQ(Drag(state, On(ColumnCardPosition(1, 0)), On(CellPosition(0))).count, 0)
      << "refused: the cell is taken";
}

TEST(FreeCellTakeBack, AMoveThatNoLongerFitsChangesNothing) {
  GameState state = Table({{Card(PIK, 8), Card(HERZ, 7)}, {Card(KREUZ, 9)}});
  const FreeCellMove toCell = Drag(state, On(ColumnCardPosition(0, 1)), On(CellPosition(0)));
  ASSERT_EQ(toCell.count, 1);
  // The take-back is tried on a copy whose cell 0 now holds another card; it must refuse and leave
  // the copy untouched.
  GameState other = state;
  other.freeCell[0] = Card(KARO, 4);  // another card lies there now
  const std::string before = Shown(other);
  EXPECT_FALSE(TakeBackMove(other, toCell));
  EXPECT_EQ(Shown(other), before);

  // Each altered move is tried on the real table, where the card still lies in cell 0, so only the
  // altered field can make it fail.
  FreeCellMove wild = toCell;
  wild.to = 9;
  EXPECT_FALSE(TakeBackMove(state, wild)) << "no cell 9";
  wild = toCell;
  wild.count = 2;
  EXPECT_FALSE(TakeBackMove(state, wild)) << "a cell holds one card";
  wild = toCell;
  wild.fromKind = PLACE_FOUNDATION;
  EXPECT_FALSE(TakeBackMove(state, wild)) << "cards never come from a foundation";
  // With column 0 at MAX_STACK_ROWS cards, the card from the cell would have no row to go back to.
  state.stackCount[0] = MAX_STACK_ROWS;
  EXPECT_FALSE(TakeBackMove(state, toCell)) << "no room left in the column";
}

// The history on the game's own entry points: flights back, new deals, held cards.
class FreeCellUndoTest : public ::testing::Test {
 protected:
  // The clock reads now_, so Frame controls time exactly for the flight checks.
  void SetUp() override {
    SetClockSource([this] { return now_; });
    ClearMovingCards();
    FreeCellNew(state_);
    // The deal from FreeCellNew is replaced by a small known table: column 0 Pik 9 and Herz 8,
    // column 1 Herz 10, column 2 Karo 4.
    state_ = Table({{Card(PIK, 8), Card(HERZ, 7)}, {Card(HERZ, 9)}, {Card(KARO, 3)}});
    // A release away from the cards leaves the button up before any test presses it.
    Input({700, 550}, false);
  }
  void TearDown() override {
    // History and clock are global, so they are reset after each test for the next one.
    ClearMoveHistory();
    SetClockSource({});
  }

  // Input goes through the global mouse and mouseLeft, then one FreeCellInput call for that frame.
  void Input(Point at, bool down) {
    mouse = at;
    mouseLeft = down ? 1 : 0;
    FreeCellInput(state_);
  }
  void Drag(Point from, Point to) {
    Input(from, true);
    Input(to, false);
  }
  // Time moves before Advance runs, so Advance sees flights that are ms further along.
  void Frame(int64_t ms) {
    now_ += ms;
    FreeCellGame().Advance(state_);
  }

  int64_t now_ = 5000;
  GameState state_;
};

TEST_F(FreeCellUndoTest, CardsFlyBackAndTheirPlaceWaitsForThem) {
  const std::string dealt = Shown(state_);
  Drag(On(ColumnCardPosition(0, 0)), On(ColumnCardPosition(1, 0)));  // Pik 9 and Herz 8
  ASSERT_EQ(MovesToTakeBack(), 1u);
  // Undo puts the table back at once and only animates: each card flies from its row in column 1
  // to its old row in column 0 over UNDO_FLIGHT_MS.
  FreeCellUndo(state_);
  EXPECT_EQ(Shown(state_), dealt) << "the table is back at once";
  ASSERT_EQ(MovingCards.size(), 2u);
  EXPECT_EQ(MovingCards[0].startY, ColumnCardPosition(1, 1).y);
  EXPECT_EQ(MovingCards[0].targetX, ColumnCardPosition(0, 0).x);
  EXPECT_EQ(MovingCards[1].startY, ColumnCardPosition(1, 2).y);
  EXPECT_EQ(MovingCards[1].targetY, ColumnCardPosition(0, 1).y);
  EXPECT_EQ(MovingCards[0].duration, UNDO_FLIGHT_MS);
  // Until the flight lands, both destination rows in column 0 report as waiting.
  EXPECT_TRUE(PlaceWaiting(PLACE_COLUMN, 0, 0));
  EXPECT_TRUE(PlaceWaiting(PLACE_COLUMN, 0, 1));
  EXPECT_NE(FreeCellDescribe(state_).find("\"state\":3"), std::string::npos);

  // One millisecond short the place still waits; the last millisecond ends the flight, clears both
  // waits and empties the moving list.
  Frame(UNDO_FLIGHT_MS - 1);
  EXPECT_TRUE(PlaceWaiting(PLACE_COLUMN, 0, 1));
  Frame(1);
  EXPECT_FALSE(PlaceWaiting(PLACE_COLUMN, 0, 0));
  EXPECT_FALSE(PlaceWaiting(PLACE_COLUMN, 0, 1));
  EXPECT_TRUE(MovingCards.empty());
  // The taken-back move has left the history, so a second undo finds nothing.
  EXPECT_EQ(MovesToTakeBack(), 0u);
  FreeCellUndo(state_);
  EXPECT_EQ(Shown(state_), dealt) << "nothing more to take back";
}

TEST_F(FreeCellUndoTest, APressOrAnotherTakeBackPutsFlyingCardsInPlaceFirst) {
  // Two moves: the Herz 8 from column 0 to cell 0, then from cell 0 to cell 1.
  Drag(On(ColumnCardPosition(0, 1)), On(CellPosition(0)));
  Drag(On(CellPosition(0)), On(CellPosition(1)));
  // The first undo flies the card from cell 1 back to cell 0.
  FreeCellUndo(state_);
  ASSERT_TRUE(PlaceWaiting(PLACE_CELL, 0));
  FreeCellUndo(state_);  // the first flight ends where it was going
  // After the second undo only the flight from cell 0 back to column 0 row 1 remains.
  EXPECT_FALSE(PlaceWaiting(PLACE_CELL, 0));
  EXPECT_TRUE(PlaceWaiting(PLACE_COLUMN, 0, 1));
  EXPECT_EQ(MovingCards.size(), 1u);
  // Pressing on a card ends the remaining flight before column 1's card is picked up.
  Input(On(ColumnCardPosition(1, 0)), true);
  EXPECT_TRUE(MovingCards.empty());
  EXPECT_FALSE(PlaceWaiting(PLACE_COLUMN, 0, 1));
  EXPECT_EQ(FreeCellDrag().count, 1);
  FreeCellUndo(state_);
  EXPECT_EQ(FreeCellDrag().count, 1) << "nothing is taken back while cards are held";
  Input({700, 550}, false);
}

TEST_F(FreeCellUndoTest, ANewDealEmptiesTheHistory) {
  Drag(On(ColumnCardPosition(0, 1)), On(CellPosition(0)));
  // The undo leaves a flight running before the new deal.
  FreeCellUndo(state_);
  ASSERT_FALSE(MovingCards.empty());
  Drag(On(ColumnCardPosition(0, 1)), On(CellPosition(0)));
  // FreeCellNew drops both the second move's history and the running flights; an undo afterwards
  // changes nothing.
  FreeCellNew(state_);
  EXPECT_EQ(MovesToTakeBack(), 0u);
  EXPECT_TRUE(MovingCards.empty());
  const std::string dealt = Shown(state_);
  FreeCellUndo(state_);
  EXPECT_EQ(Shown(state_), dealt);
}

}  // namespace
