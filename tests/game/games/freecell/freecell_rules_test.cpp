/*
 * Tests the FreeCell rule functions on tables built by Table(): the deal layout, IsValidSequence,
 * and the PickUpCards and DropCards pair that moves cards through a DragState. Picking up from a
 * column copies the hit card and every card on it into the drag, shortens the column and marks the
 * first vacated row CARD_PICKED. Dropping places the held cards by the target pile's rules, or
 * returns them unchanged to where they came from.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "freecell_table.h"
#include "game/model/deck.h"

using namespace velva::game::testing;
using namespace velva::game;

namespace {

TEST(FreeCellDeal, SevenSevenSevenSevenSixSixSixSixFromTheShuffledDeck) {
  GameState shuffled;
  shuffled.decks = 1;
  SeedRandom(77);
  ShuffleDeck(shuffled);

  // Reseeding with 77 makes FreeCellDeal draw the same order ShuffleDeck gave. The stale cell and
  // foundation values must be cleared.
  GameState state;
  state.freeCell[2] = 5;  // leftovers of an earlier game
  state.foundationCount[1] = 9;
  SeedRandom(77);
  FreeCellDeal(state);

  EXPECT_EQ(state.name, "FreeCell");
  const int32_t counts[8] = {7, 7, 7, 7, 6, 6, 6, 6};
  std::set<int32_t> seen;
  // Columns 0..3 take 7 cards and columns 4..7 take 6, each ended by CARD_NONE. Column c starts at
  // deck[7c] among the first four, so column 1 begins with deck[7].
  for (int32_t c = 0; c < 8; ++c) {
    ASSERT_EQ(state.stackCount[c], counts[c]) << "column " << c;
    for (int32_t r = 0; r < counts[c]; ++r) seen.insert(state.stack[c][r]);
    EXPECT_EQ(state.stack[c][counts[c]], CARD_NONE);
  }
  // Fifty-two distinct values, the smallest being 0, show that no card is dealt twice.
  EXPECT_EQ(seen.size(), 52u);
  EXPECT_EQ(*seen.begin(), 0);
  EXPECT_EQ(state.stack[0][0], shuffled.deck[0]);  // top of the screen, covered by the rest
  EXPECT_EQ(state.stack[1][0], shuffled.deck[7]);
  EXPECT_EQ(state.deckCount, 0);
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(state.freeCell[i], -1);
    EXPECT_EQ(state.foundation[i], -1);
    EXPECT_EQ(state.foundationCount[i], 0);
  }
  EXPECT_EQ(state.stackX, 60);
  EXPECT_EQ(state.stackY, 120);
  EXPECT_EQ(state.foundationX, 400);
}

TEST(FreeCellSequence, ColourAndRankRules) {
  struct Case {
    std::vector<int32_t> cards;
    // alternate asks each adjacent pair to change colour, and descending asks it to fall one rank.
    // With a flag at 0, the cases accept the same colour or a rise of one instead.
    int32_t alternate, descending, expected;
  };
  const Case cases[] = {
      {{}, 1, 1, 1},
      {{Card(HERZ, 4)}, 1, 1, 1},
      {{Card(PIK, 9), Card(HERZ, 8), Card(KREUZ, 7)}, 1, 1, 1},
      {{Card(PIK, 9), Card(KREUZ, 8)}, 1, 1, 0},   // same colour
      {{Card(PIK, 9), Card(HERZ, 7)}, 1, 1, 0},    // a rank skipped
      {{Card(PIK, 9), Card(HERZ, 10)}, 1, 1, 0},   // rising
      {{Card(PIK, 9), Card(KREUZ, 8)}, 0, 1, 1},   // same colour asked for
      {{Card(KARO, 2), Card(HERZ, 3)}, 0, 0, 1},   // rising, same colour
      {{Card(KARO, 2), Card(PIK, 3)}, 1, 0, 1},
      {{Card(PIK, 9), Card(HERZ, 8), Card(HERZ, 7)}, 1, 1, 0},  // last pair fails
  };
  // An empty or one-card list has no pair to break, so it passes. A failure in any pair, as in the
  // last case, fails the whole run.
  for (const Case& c : cases) {
    DragState drag;
    std::copy(c.cards.begin(), c.cards.end(), drag.cards);
    drag.count = int32_t(c.cards.size());
    EXPECT_EQ(IsValidSequence(drag, c.alternate, c.descending), c.expected)
        << "cards " << c.cards.size() << " alternate " << c.alternate << " descending "
        << c.descending;
  }
}

TEST(FreeCellPickUp, MiddleOfAColumnLiftsEverythingOnItAndReturnsInOrder) {
  const std::vector<int32_t> column = {Card(PIK, 3), Card(KARO, 12), Card(KREUZ, 0), Card(HERZ, 6)};
  GameState state = Table({column});
  DragState drag;
  // Row 1 is visible only in its 30 px strip above row 2.
  PickUpCards({75, 155}, state, drag);
  // Rows start at y 120, 150, 180 and 210, so y 155 hits row 1 and lifts rows 1 to 3. The grab
  // offset is the card corner minus the point: (60 - 75, 150 - 155) = (-15, -5).
  ASSERT_EQ(drag.count, 3);
  EXPECT_EQ(drag.cards[0], Card(KARO, 12));
  EXPECT_EQ(drag.cards[2], Card(HERZ, 6));
  EXPECT_EQ(drag.sourceKind, DRAG_FROM_COLUMN);
  EXPECT_EQ(drag.grabX, 60 - 75);
  EXPECT_EQ(drag.grabY, 150 - 155);
  EXPECT_EQ(state.stackCount[0], 1);
  EXPECT_EQ(state.stack[0][1], CARD_PICKED);

  DropCards({700, 550}, state, drag);  // over nothing
  EXPECT_EQ(drag.count, 0);
  // A drop that matches nothing restores the column in its original order.
  EXPECT_EQ(Column(state, 0), column);
}

TEST(FreeCellPickUp, TheDeepestHitRowWinsAndEmptyPlacesGiveNothing) {
  GameState state = Table({{Card(PIK, 3), Card(KARO, 12)}});
  DragState drag;
  PickUpCards({70, 160}, state, drag);  // over rows 0 and 1: row 1 lies on top
  ASSERT_EQ(drag.count, 1);
  EXPECT_EQ(drag.cards[0], Card(KARO, 12));

  // Empty cells and columns give nothing, and foundations never give a card back.
  DragState none;
  PickUpCards(On(CellPosition(0)), state, none);       // empty cell
  PickUpCards(On(ColumnCardPosition(3, 0)), state, none);  // empty column
  PickUpCards(On(FoundationPosition(0)), state, none);  // foundations give nothing back
  EXPECT_EQ(none.count, 0);
}

TEST(FreeCellDrop, RunOfTenOntoAColumnEvenWithEveryCellTaken) {
  std::vector<int32_t> run;
  // Jack of Pik down to the Two of Herz, alternating, onto the Queen of Herz.
  for (int32_t rank = 10; rank >= 1; --rank) run.push_back(Card(rank % 2 == 0 ? PIK : HERZ, rank));
  GameState state = Table({{Card(KARO, 4), Card(HERZ, 11)}, run});
  // All four cells are full, yet the ten-card run still moves.
  state.freeCell[0] = Card(KARO, 0), state.freeCell[1] = Card(KARO, 1);
  state.freeCell[2] = Card(KARO, 2), state.freeCell[3] = Card(KARO, 3);
  DragState drag;
  PickUpCards(On(ColumnCardPosition(1, 0)), state, drag);
  ASSERT_EQ(drag.count, 10);
  DropCards(On(ColumnCardPosition(0, 1)), state, drag);
  // 2 + 10 = 12 cards: the run starts at row 2 and ends at row 11.
  EXPECT_EQ(state.stackCount[0], 12);
  EXPECT_EQ(state.stackCount[1], 0);
  EXPECT_EQ(state.stack[0][2], Card(PIK, 10));
  EXPECT_EQ(state.stack[0][11], Card(HERZ, 1));
}

TEST(FreeCellDrop, ColumnRefusesWrongColourWrongRankAndBrokenRuns) {
  struct Case {
    std::vector<int32_t> held;
    const char* why;
  };
  const Case cases[] = {
      {{Card(KARO, 10)}, "same colour as the red queen"},
      {{Card(PIK, 9)}, "not one rank lower"},
      {{Card(PIK, 10), Card(KREUZ, 9)}, "held cards are no run"},
  };
  for (const Case& c : cases) {
    // Each case holds one run in column 1 and aims it at column 0's only card. A refused drop
    // leaves both columns as they were.
    GameState state = Table({{Card(HERZ, 11)}, c.held});
    DragState drag;
    PickUpCards(On(ColumnCardPosition(1, 0)), state, drag);
    DropCards(On(ColumnCardPosition(0, 0)), state, drag);
    EXPECT_EQ(Column(state, 0), std::vector<int32_t>{Card(HERZ, 11)}) << c.why;
    EXPECT_EQ(Column(state, 1), c.held) << c.why;
  }
}

TEST(FreeCellDrop, KingBandOnAnEmptyColumn) {
  // Column 2 is empty; its drop zone is the card box 30 px above the first row.
  struct Case {
    int32_t card, y;
    bool taken;
  };
  // y 88 and 186 take Card(PIK, 12), while 87 and 187 refuse it. Card(HERZ, 11) is refused even at
  // y 120.
  const Case cases[] = {
      {Card(PIK, 12), 88, true},  {Card(PIK, 12), 186, true},  {Card(PIK, 12), 87, false},
      {Card(PIK, 12), 187, false}, {Card(HERZ, 11), 120, false},
  };
  for (const Case& c : cases) {
    GameState state = Table({{Card(KARO, 4)}, {Card(KARO, 5), c.card}});
    for (int32_t i = 0; i < 4; ++i) state.freeCell[i] = Card(KREUZ, i);  // cell 3 lies above the band
    DragState drag;
    PickUpCards(On(ColumnCardPosition(1, 1)), state, drag);
    ASSERT_EQ(drag.count, 1);
    DropCards({ColumnCardPosition(2, 0).x + 30, c.y}, state, drag);
    EXPECT_EQ(state.stackCount[2], c.taken ? 1 : 0) << "card " << c.card << " y " << c.y;
    EXPECT_EQ(state.stackCount[1], c.taken ? 1 : 2) << "card " << c.card << " y " << c.y;
  }
}

TEST(FreeCellDrop, FoundationsTakeAcesThenTheSameSuitUpwards) {
  struct Case {
    int32_t top, count, card;
    bool taken;
  };
  // Foundation 1 starts with the given top and count. A taken card becomes the new top and raises
  // the count by one.
  const Case cases[] = {
      {-1, 0, Card(HERZ, 0), true},
      {-1, 0, Card(HERZ, 1), false},
      {Card(KREUZ, 0), 1, Card(KREUZ, 1), true},
      {Card(KREUZ, 0), 1, Card(HERZ, 1), false},  // Two of Hearts on the Ace of Clubs
      {Card(KREUZ, 0), 1, Card(PIK, 0), false},   // an Ace on a started foundation
      {Card(KREUZ, 1), 2, Card(KREUZ, 3), false},
  };
  for (const Case& c : cases) {
    GameState state = Table({{c.card}});
    state.foundation[1] = c.top;
    state.foundationCount[1] = c.count;
    DragState drag;
    PickUpCards(On(ColumnCardPosition(0, 0)), state, drag);
    DropCards(On(FoundationPosition(1)), state, drag);
    EXPECT_EQ(state.foundationCount[1], c.taken ? c.count + 1 : c.count) << "card " << c.card;
    EXPECT_EQ(state.foundation[1], c.taken ? c.card : c.top) << "card " << c.card;
    EXPECT_EQ(state.stackCount[0], c.taken ? 0 : 1) << "card " << c.card;
  }
}

TEST(FreeCellDrop, TwoHeldCardsOverACellOrAFoundationGoBack) {
  const std::vector<int32_t> column = {Card(PIK, 1), Card(HERZ, 0)};
  // Two held cards fit neither a cell nor a foundation, so both return to the column.
  for (Point target : {On(CellPosition(0)), On(FoundationPosition(0))}) {
    GameState state = Table({column});
    DragState drag;
    PickUpCards(On(ColumnCardPosition(0, 0)), state, drag);
    ASSERT_EQ(drag.count, 2);
    DropCards(target, state, drag);
    EXPECT_EQ(Column(state, 0), column);
    EXPECT_EQ(state.freeCell[0], -1);
    EXPECT_EQ(state.foundationCount[0], 0);
  }
}

TEST(FreeCellDrop, CellCardsMoveAndComeBack) {
  GameState state = Table({{Card(KARO, 7)}});
  DragState drag;
  PickUpCards(On(ColumnCardPosition(0, 0)), state, drag);
  DropCards(On(CellPosition(2)), state, drag);
  ASSERT_EQ(state.freeCell[2], Card(KARO, 7));

  // Dropping on its own cell or on nothing both put the card back in cell 2; only another cell
  // moves it.
  for (Point target : {On(CellPosition(2)), Point{700, 550}, On(CellPosition(2))}) {
    PickUpCards(On(CellPosition(2)), state, drag);
    ASSERT_EQ(drag.sourceKind, DRAG_FROM_CELL);
    EXPECT_EQ(state.freeCell[2], -1);
    DropCards(target, state, drag);
    EXPECT_EQ(state.freeCell[2], Card(KARO, 7));
  }
  PickUpCards(On(CellPosition(2)), state, drag);
  DropCards(On(CellPosition(3)), state, drag);
  EXPECT_EQ(state.freeCell[3], Card(KARO, 7));
  EXPECT_EQ(state.freeCell[2], -1);
}

TEST(FreeCellDrop, AFinishedTableStaysAsItIs) {
  GameState state = Table({});
  // Every foundation holds 13 cards and the rest of the table is empty, so no point yields a card
  // to lift.
  for (int32_t i = 0; i < 4; ++i) state.foundation[i] = Card(i, 12), state.foundationCount[i] = 13;
  const GameState before = state;
  DragState drag;
  for (Point p : {On(FoundationPosition(0)), On(CellPosition(0)), On(ColumnCardPosition(0, 0))}) {
    PickUpCards(p, state, drag);
    DropCards(p, state, drag);
  }
  EXPECT_EQ(drag.count, 0);
  EXPECT_TRUE(std::equal(before.foundation, before.foundation + 8, state.foundation));
  EXPECT_TRUE(std::equal(before.stackCount, before.stackCount + 13, state.stackCount));
}

}  // namespace
