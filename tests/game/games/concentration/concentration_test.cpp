/*
 * Unit tests of Concentration. PlacePairs is tested with a scripted random source. The game itself
 * runs through GameTest: SetUp seeds the random generator and starts a deal, and Click aims inside
 * a slot's card. Most tests click, call Settle and then read the slot states, the score and the
 * shared TurningCards, MovingCards and PointSprites lists. The rules checked: each card starts
 * worth 10 and loses one point per failed look, down to 1. A pair scores the sum of its two
 * values. A third click only turns the two unmatched cards back.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/games/concentration/concentration.h"
#include "game/games/concentration/concentration_rules.h"
#include "game/model/deck.h"
#include "tests/support/game_fixture.h"

using namespace velva::game;
using namespace velva::game::testing;

namespace {

TEST(PlacePairsTest, DrawsTwoEmptyDistinctPlacesPerCard) {
  // Draws: (3,3) same place, (3,7) ok for card 40; (7,9) taken, (9,0) ok for card 41.
  std::vector<int32_t> draws = {3, 3, 3, 7, 7, 9, 9, 0};
  size_t next = 0;
  std::vector<int32_t> limits;
  auto random = [&](int32_t max) {
    limits.push_back(max);
    // Once the script is used up, the source returns 0.
    return next < draws.size() ? draws[next++] : 0;
  };
  const int32_t deck[2] = {40, 41};
  int32_t places[CONCENTRATION_PLACES];
  // Draws come in pairs, one place for each copy of a card. A pair is drawn again when both are
  // the same place or one place is already taken.
  PlacePairs(deck, 2, random, places);
  EXPECT_EQ(places[3], 40);
  EXPECT_EQ(places[7], 40);
  EXPECT_EQ(places[9], 41);
  EXPECT_EQ(places[0], 41);
  EXPECT_EQ(places[1], -1);
  EXPECT_EQ(next, draws.size());
  // Every draw is made with the same upper bound 39, however many places are already filled.
  for (int32_t max : limits) EXPECT_EQ(max, 39);
}

TEST(PlacePairsTest, ACardWithoutASuccessfulDrawIsLeftOut) {
  int32_t calls = 0;
  auto samePlace = [&](int32_t) {
    ++calls;
    return 5;
  };
  const int32_t deck[3] = {1, 2, 3};
  int32_t places[CONCENTRATION_PLACES];
  PlacePairs(deck, 3, samePlace, places);
  // Each attempt draws two places. Both are always 5, so every attempt fails, and each card gives
  // up after 10001 attempts: 3 × 2 × 10001 = 60006 calls, with every place left at -1.
  EXPECT_EQ(calls, 3 * 2 * 10001);
  for (int32_t card : places) EXPECT_EQ(card, -1);
}

class ConcentrationTest : public GameTest {
 protected:
  ConcentrationTest() : GameTest(ConcentrationGame()) {}
  void SetUp() override {
    GameTest::SetUp();
    // A fixed seed gives the same deal on every run.
    SeedRandom(7);
    game.Start(state);
    Frame();  // forget a button held at the end of an earlier test
  }

  // Clicks 36 right of and 48 below the slot's corner, inside its card.
  void Click(int32_t slot) { GameTest::Click(Point{state.slot[slot].x + 36, state.slot[slot].y + 48}); }

  // Turns `a` and `b` up and, with a third click, back down.
  void FailedLook(int32_t a, int32_t b) {
    Click(a);
    Settle();
    Click(b);
    Settle();
    Click(a);
    Settle();
  }

  // Slots by card code.
  std::map<int32_t, std::vector<int32_t>> Pairs() const {
    std::map<int32_t, std::vector<int32_t>> pairs;
    // Every slot is listed, so an empty place with card -1 would form a key of its own.
    for (int32_t k = 0; k < state.slotCount; ++k) pairs[state.slot[k].card].push_back(k);
    return pairs;
  }

  // Two slots of one card, and a slot of another card.
  void PickCards(int32_t& a1, int32_t& a2, int32_t& other) {
    const auto pairs = Pairs();
    auto it = pairs.begin();
    a1 = it->second[0];
    a2 = it->second[1];
    // The map is ordered, so the picked cards are the two lowest codes, the same for a given seed.
    other = (++it)->second[0];
  }
};

TEST_F(ConcentrationTest, NewGameLaysTwentyPairsFaceDownWorthTenEach) {
  EXPECT_EQ(state.name, "Concentration");
  EXPECT_EQ(state.slotCount, 40);
  EXPECT_EQ(state.concentrationScore, 0);
  const auto pairs = Pairs();
  ASSERT_EQ(pairs.size(), 20u);
  for (int32_t i = 0; i < 20; ++i) {
    ASSERT_EQ(pairs.count(state.deck[i]), 1u) << "deck position " << i;
    EXPECT_EQ(pairs.at(state.deck[i]).size(), 2u);
  }
  for (int32_t k = 0; k < 40; ++k) {
    const CardSlot& s = state.slot[k];
    // Eight columns 72 apart from x 184 and five rows 96 apart from y 24. aux holds the card's
    // value, which is 10 at the start.
    EXPECT_EQ(s.x, 184 + 72 * (k % 8));
    EXPECT_EQ(s.y, 24 + 96 * (k / 8));
    EXPECT_EQ(s.state, STATE_FREE);
    EXPECT_EQ(s.selected, 0);
    EXPECT_EQ(s.faceDown, 1);
    EXPECT_EQ(s.aux, 10);
  }
  EXPECT_TRUE(TurningCards.empty() && MovingCards.empty()) << "no deal animation";
}

TEST_F(ConcentrationTest, PairAtTheFirstLookScoresTwentyAndFliesToThePile) {
  int32_t a1, a2, other;
  PickCards(a1, a2, other);
  Click(a1);
  // The first click starts one turn animation and marks the card selected at once.
  ASSERT_EQ(TurningCards.size(), 1u);
  EXPECT_EQ(state.slot[a1].selected, 1);
  Settle();
  Click(a2);
  Settle();
  EXPECT_EQ(state.concentrationScore, 20);
  EXPECT_EQ(state.statistic[HIGHSCORE], 20);
  ASSERT_EQ(PointSprites.size(), 2u);
  EXPECT_EQ(PointSprites[0].startX, state.slot[a1].x);
  // Each card of the pair adds its 10 of the 20 points.
  EXPECT_EQ(PointLabels.back().points, 10);
  ASSERT_EQ(MovingCards.size(), 2u) << "both fly at once";
  EXPECT_EQ(MovingCards[0].duration, 2000);
  EXPECT_EQ(state.slot[a1].faceDown, 0);
  // A matched pair no longer counts as turned up.
  EXPECT_EQ(ConcentrationTurnedCount(), 0);
  Settle();
  for (int32_t k : {a1, a2}) {
    EXPECT_EQ(state.slot[k].state, STATE_LYING);
    EXPECT_EQ(state.slot[k].x, 10);
    EXPECT_EQ(state.slot[k].y, 500);
  }
  Click(a1);  // the pile is out of play
  EXPECT_TRUE(TurningCards.empty());
  EXPECT_EQ(state.slot[a1].state, STATE_LYING);
}

TEST_F(ConcentrationTest, EveryFailedLookCostsAPointDownToOne) {
  int32_t a1, a2, other;
  PickCards(a1, a2, other);
  for (int32_t look = 1; look <= 11; ++look) {
    FailedLook(a1, other);
    // Both cards lose one point per failed look. After 9 looks they reach 1 and stay there through
    // looks 10 and 11.
    EXPECT_EQ(state.slot[a1].aux, std::max(10 - look, 1)) << "look " << look;
    EXPECT_EQ(state.slot[other].aux, std::max(10 - look, 1));
  }
  EXPECT_EQ(state.slot[a2].aux, 10);
  for (int32_t look = 0; look < 9; ++look) FailedLook(a2, other);
  EXPECT_EQ(state.slot[a2].aux, 1);
  Click(a1);
  Settle();
  Click(a2);
  Settle();
  // The score is 1 + 1, because both cards of the pair were worn down to their floor value.
  EXPECT_EQ(state.concentrationScore, 2);
  EXPECT_EQ(state.slot[a1].faceDown, 0);
}

TEST_F(ConcentrationTest, AThirdCardsClickOnlyTurnsTheTwoBack) {
  int32_t a1, a2, other;
  PickCards(a1, a2, other);
  Click(a1);
  Settle();
  Click(other);
  Settle();
  ASSERT_EQ(ConcentrationTurnedCount(), 2);
  EXPECT_EQ(state.concentrationScore, 0);
  Click(a2);
  EXPECT_EQ(state.slot[a2].selected, 0) << "the third card needs a click of its own";
  EXPECT_EQ(ConcentrationTurnedCount(), 0);
  EXPECT_EQ(state.slot[a1].selected, 0);
  EXPECT_EQ(state.slot[other].selected, 0);
  ASSERT_EQ(TurningCards.size(), 2u);
  EXPECT_EQ(TurningCards[0].step, 4000) << "turning back down";
  Settle();
  EXPECT_EQ(state.slot[a1].state, STATE_FREE);
  Click(a2);
  EXPECT_EQ(state.slot[a2].selected, 1);
  EXPECT_EQ(ConcentrationTurnedCount(), 1);
}

TEST_F(ConcentrationTest, ClickOnAFaceUpCardDoesNothing) {
  int32_t a1, a2, other;
  PickCards(a1, a2, other);
  Click(a1);
  Settle();
  Click(a1);
  EXPECT_EQ(ConcentrationTurnedCount(), 1);
  EXPECT_TRUE(TurningCards.empty());
  EXPECT_EQ(state.slot[a1].selected, 1);
}

TEST_F(ConcentrationTest, CardsTurningOverTakeNoClick) {
  int32_t a1, a2, other;
  PickCards(a1, a2, other);
  Click(a1);
  Settle();
  Click(other);
  Settle();
  Click(a2);  // turns both back; they are mid-turn now
  // The turn back down keeps both cards at STATE_MOVING until it ends.
  ASSERT_EQ(state.slot[a1].state, STATE_MOVING);
  for (int32_t k : {a1, other}) {
    Click(k);
    EXPECT_EQ(state.slot[k].selected, 0) << "slot " << k;
  }
  EXPECT_EQ(ConcentrationTurnedCount(), 0);
  EXPECT_EQ(TurningCards.size(), 2u) << "no turn up started";
  Settle();
  EXPECT_EQ(state.slot[a1].selected, 0);
  EXPECT_EQ(state.slot[a1].state, STATE_FREE);
  // A card still turning up cannot be clicked either.
  Click(a1);
  Click(a1);
  // The second click on a1 came while it was still turning and was ignored: one turn, one turned
  // card.
  EXPECT_EQ(ConcentrationTurnedCount(), 1);
  EXPECT_EQ(TurningCards.size(), 1u);
}

TEST_F(ConcentrationTest, NewDealDropsTurnsOnItsCardsSoNoNewFaceShows) {
  CardSlot elsewhere;
  Click(5);
  Frame(50);
  // A turn on a card outside this table, which the new deal must leave alone.
  TurnCardUp(&elsewhere, STATE_FREE);
  ASSERT_EQ(TurningCards.size(), 2u);
  game.Start(state);
  ASSERT_EQ(TurningCards.size(), 1u) << "turns of other tables are not this game's";
  EXPECT_EQ(TurningCards[0].card, &elsewhere);
  EXPECT_EQ(state.slot[5].state, STATE_FREE);
  EXPECT_EQ(ConcentrationTurnedCount(), 0);
  // The shared list still holds the outside turn, so it is cleared and later tests start empty.
  ClearTurningCards();
}

TEST_F(ConcentrationTest, AnEmptyPlaceHasNothingToTurn) {
  state.slot[3].card = -1;  // as when the placement left places empty
  state.slot[4].card = -1;
  Click(3);
  Click(4);
  Settle();
  EXPECT_EQ(ConcentrationTurnedCount(), 0);
  EXPECT_EQ(state.concentrationScore, 0);
  EXPECT_TRUE(MovingCards.empty());
}

TEST_F(ConcentrationTest, HelpShowsNoPageAndKeepsOkOutOfSight) {
  ResetScreenButtons();
  MoveButton(0, 360, 500);  // left there by another game's page
  state.screen = SCREEN_HELP;
  state.clicked = -1;
  game.Help(state);
  EXPECT_EQ(state.screen, SCREEN_PLAY);
  // y -35 puts the OK button above the visible area.
  EXPECT_EQ(buttonList[0].y, -35);
}

TEST_F(ConcentrationTest, StateLineCarriesValuesAndTurnedSlots) {
  int32_t a1, a2, other;
  PickCards(a1, a2, other);
  FailedLook(a1, other);
  Click(a2);
  const std::string line = ConcentrationDescribe(state);
  EXPECT_NE(line.find("\"value\":9"), std::string::npos);
  // a1 and other were turned back by the failed look, so only a2 is listed. Their value 9 shows
  // the point they lost.
  EXPECT_NE(line.find("\"turned\":[" + std::to_string(a2) + "]"), std::string::npos) << line;
  EXPECT_EQ(line.rfind("\"piles\":{\"slots\":[", 0), 0u);
}

}  // namespace
