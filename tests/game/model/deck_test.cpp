/*
 * Checks shuffling, dealing and the clock of the card model, with GameState values made on the
 * heap. ShuffleDeck fills the first decks * 52 deck entries from the random source set by
 * SeedRandom, so a fixed seed gives a fixed deal. DealStacks deals from the front of that deck
 * into columns sized by stackCount and moves the undealt rest to the front. Both refuse bad input
 * without writing, which the tests check through values planted beforehand.
 */
#include "game/model/deck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "game/model/clock.h"

using namespace velva::game;

namespace {

// GameState is large; keep it off the stack.
std::unique_ptr<GameState> NewState() { return std::make_unique<GameState>(); }

// Counts each code 0..51 among the first n entries; codes out of range fail the test and are
// skipped, so counts is never indexed out of bounds.
std::vector<int> CodeCounts(const GameState& state, int n) {
  std::vector<int> counts(52, 0);
  for (int i = 0; i < n; ++i) {
    EXPECT_GE(state.deck[i], 0) << "at " << i;
    EXPECT_LT(state.deck[i], 52) << "at " << i;
    if (state.deck[i] >= 0 && state.deck[i] < 52) ++counts[state.deck[i]];
  }
  return counts;
}

TEST(ShuffleDeck, EveryDeckCountGivesEachCodeThatOftenAndMixes) {
  SeedRandom(7);
  for (int decks = 1; decks <= MAX_DECKS; ++decks) {
    auto state = NewState();
    state->decks = decks;
    // 99 is no card code, so an entry past n that still holds 99 was not written.
    std::fill(std::begin(state->deck), std::end(state->deck), 99);
    ASSERT_TRUE(ShuffleDeck(*state));
    const int n = decks * 52;
    for (int count : CodeCounts(*state, n)) EXPECT_EQ(count, decks) << "decks " << decks;
    int inPlace = 0;
    // Cards still where a sorted deck would have them; fewer than a quarter means the deck was
    // mixed.
    for (int i = 0; i < n; ++i) inPlace += state->deck[i] == i % 52;
    EXPECT_LT(inPlace, n / 4) << "barely shuffled with " << decks << " decks";
    for (int i = n; i < MAX_DECK_CARDS; ++i) EXPECT_EQ(state->deck[i], 99) << "wrote past the deck at " << i;
  }
}

TEST(ShuffleDeck, RefusesDeckCountsOutsideOneToFour) {
  for (int decks : {0, -1, 5, 1000}) {
    auto state = NewState();
    state->decks = decks;
    state->deck[0] = 42;
    EXPECT_FALSE(ShuffleDeck(*state)) << decks;
    EXPECT_EQ(state->deck[0], 42) << decks;
  }
}

TEST(ShuffleDeck, SameSeedSameDealOtherSeedOtherDeal) {
  auto a = NewState(), b = NewState(), c = NewState();
  a->decks = b->decks = c->decks = 1;
  SeedRandom(12345);
  ShuffleDeck(*a);
  SeedRandom(12345);
  ShuffleDeck(*b);
  SeedRandom(54321);
  ShuffleDeck(*c);
  EXPECT_TRUE(std::equal(a->deck, a->deck + 52, b->deck));
  EXPECT_FALSE(std::equal(a->deck, a->deck + 52, c->deck));
}

TEST(RandomUpTo, StaysInRangeAndReachesBothEnds) {
  SeedRandom(3);
  bool sawZero = false, sawMax = false;
  for (int i = 0; i < 2000; ++i) {
    // The bound is inclusive: 9 must appear as well as 0.
    const int32_t value = RandomUpTo(9);
    ASSERT_GE(value, 0);
    ASSERT_LE(value, 9);
    sawZero |= value == 0;
    sawMax |= value == 9;
  }
  EXPECT_TRUE(sawZero);
  EXPECT_TRUE(sawMax);
  EXPECT_EQ(RandomUpTo(0), 0);
}

void SetColumns(GameState& state, std::initializer_list<int32_t> counts) {
  state.stacks = static_cast<int32_t>(counts.size());
  int c = 0;
  for (int32_t count : counts) state.stackCount[c++] = count;
}

TEST(DealStacks, FreeCellLayoutUsesTheWholeDeckAndMarksEmptyRows) {
  auto state = NewState();
  state->decks = 1;
  // The deck runs from 51 down to 0, so the first card dealt is 51 and the last is 0.
  for (int i = 0; i < 52; ++i) state->deck[i] = 51 - i;
  // Four columns of 7 and four of 6 use all 52 cards.
  SetColumns(*state, {7, 7, 7, 7, 6, 6, 6, 6});
  ASSERT_TRUE(DealStacks(0, *state));
  EXPECT_EQ(state->deckCount, 0);
  int dealt = 0;
  for (int c = 0; c < 8; ++c) {
    const int count = c < 4 ? 7 : 6;
    for (int r = 0; r < count; ++r) EXPECT_EQ(state->stack[c][r], 51 - dealt++) << c << "," << r;
    for (int r = count; r < MAX_STACK_ROWS; ++r) EXPECT_EQ(state->stack[c][r], CARD_NONE) << c << "," << r;
  }
}

TEST(DealStacks, OffsetMarksOnlyCoveredCardsAndTheRestMovesToTheFront) {
  auto state = NewState();
  state->decks = 1;
  for (int i = 0; i < 52; ++i) state->deck[i] = i;
  SetColumns(*state, {3, 1, 0});
  // With offset 100, each card under the top of its column is stored as its code minus 100; the
  // top card keeps its plain code.
  ASSERT_TRUE(DealStacks(100, *state));
  EXPECT_EQ(state->stack[0][0], 0 - 100);
  EXPECT_EQ(state->stack[0][1], 1 - 100);
  EXPECT_EQ(state->stack[0][2], 2);  // open card keeps its code
  EXPECT_EQ(state->stack[1][0], 3);
  EXPECT_EQ(state->stack[2][0], CARD_NONE);
  // Cards 0 to 3 were dealt, so the other 48 move to the front and deck[i] holds i + 4.
  EXPECT_EQ(state->deckCount, 48);
  for (int i = 0; i < 48; ++i) EXPECT_EQ(state->deck[i], i + 4) << i;
}

TEST(DealStacks, RefusesLayoutsThatWouldLeaveTheArrays) {
  struct Case {
    const char* what;
    int32_t decks;
    std::vector<int32_t> counts;
    int32_t stacks;
  };
  // Each case breaks one limit: rows in a column, a negative size, 26 + 27 = 53 cards from one
  // deck, the column count, a negative column count, or the deck count.
  const Case cases[] = {
      {"column taller than 66", 4, {67}, 1},
      {"negative column", 1, {-1}, 1},
      {"more cards than shuffled", 1, {26, 27}, 2},
      {"too many columns", 4, std::vector<int32_t>(13, 1), 14},
      {"negative column count", 1, {}, -1},
      {"deck count out of range", 5, {1}, 1},
  };
  for (const Case& test : cases) {
    auto state = NewState();
    state->decks = test.decks;
    for (size_t c = 0; c < test.counts.size(); ++c) state->stackCount[c] = test.counts[c];
    state->stacks = test.stacks;
    // Planted values that a refused deal must leave as they are.
    state->stack[0][0] = 77;
    state->deckCount = 5;
    EXPECT_FALSE(DealStacks(0, *state)) << test.what;
    EXPECT_EQ(state->stack[0][0], 77) << test.what;
    EXPECT_EQ(state->deckCount, 5) << test.what;
  }
}

TEST(DealStacks, FullestLegalLayoutFits) {
  auto state = NewState();
  state->decks = 4;
  for (int i = 0; i < MAX_DECK_CARDS; ++i) state->deck[i] = i % 52;
  // Four decks hold 208 cards, and 66 * 3 + 10 = 208, so the deck is used up exactly.
  SetColumns(*state, {66, 66, 66, 10});
  ASSERT_TRUE(DealStacks(0, *state));
  EXPECT_EQ(state->deckCount, 0);
  // Row 65 of column 2 is deck card 66 * 3 - 1 = 197, whose code is 197 % 52.
  EXPECT_EQ(state->stack[2][65], (66 * 3 - 1) % 52);
  EXPECT_EQ(state->stack[3][10], CARD_NONE);
}

TEST(Clock, InstalledSourceIsReadAndEmptySourceFallsBack) {
  int64_t now = 1000;
  SetClockSource([&now] { return now; });
  EXPECT_EQ(NowMs(), 1000);
  now = 1016;
  EXPECT_EQ(NowMs(), 1016);
  // An empty function removes the installed source; the fallback clock must not run backwards
  // between two reads.
  SetClockSource({});
  const int64_t a = NowMs();
  EXPECT_LE(a, NowMs());
}

}  // namespace
