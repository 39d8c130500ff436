/*
 * Tests card flights with a ManualClock driving time and card records that only project. Each test
 * starts flights with MoveCardNow or QueueCardMove (one builds a flight with NewFlight). It then
 * advances the clock, runs frames, and checks the slot's state and position and where LastPlaced
 * says the record was drawn. ResetTable runs before and after each test.
 */
#include "game/animation/moving_cards.h"

#include <gtest/gtest.h>

#include <vector>

#include "card_records.h"
#include "tests/support/game_fixture.h"

using namespace velva::game::testing;
using namespace velva::game;

namespace {

// The clock is a member, so its clock source is installed for the whole test and removed when the
// fixture is destroyed. The card records are made anew in each SetUp.
class MovingCardsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeBareCardRecords();
    ResetTable();
  }
  void TearDown() override { ResetTable(); }
  ManualClock clock;
};

// One frame of flights as a game runs it: take-off, drawing, landing.
void FlightFrame() {
  // The order is the one a game frame uses. The queue test relies on it: take-off is tried before
  // landing, so a queued flight waits one more frame after the flight blocking it lands.
  StartWaitingFlight();
  DrawMovingCards();
  LandMovingCards();
}

// A free card at (x, y); tests set faceDown or another state themselves where they need it.
CardSlot Slot(int32_t card, int32_t x = 0, int32_t y = 0) {
  CardSlot s;
  s.card = card;
  s.x = x;
  s.y = y;
  s.state = STATE_FREE;
  return s;
}

}  // namespace

// From (200,100) to (364,300) in 200 ms: at 100 ms the card is halfway at (282,200). LastPlaced
// reports the same numbers for the record. At 200 ms the card lands on the target with
// STATE_LYING.
TEST_F(MovingCardsTest, FlightDrawsTheCardOnItsWayAndLandsAtTheTarget) {
  CardSlot card = Slot(5);
  MoveCardNow(&card, 200, 100, 364, 300, 200, STATE_LYING);
  EXPECT_EQ(card.state, STATE_MOVING);
  clock.Advance(100);
  FlightFrame();
  EXPECT_EQ(card.state, STATE_MOVING);
  EXPECT_EQ(LastPlaced(5).x, 282);
  EXPECT_EQ(LastPlaced(5).y, 200);
  clock.Advance(100);
  FlightFrame();
  EXPECT_EQ(card.state, STATE_LYING);
  EXPECT_EQ(card.x, 364);
  EXPECT_EQ(card.y, 300);
  EXPECT_TRUE(MovingCards.empty());
}

// Start and target are the same and the clock is not advanced, yet the flight ends in the first
// frame. A z still at 0.0 shows record 7 was never projected.
TEST_F(MovingCardsTest, FlightToItsOwnPlaceEndsAtOnceWithoutDrawing) {
  CardSlot card = Slot(7, 40, 50);
  MoveCardNow(&card, 40, 50, 40, 50, 2000, STATE_FREE);
  FlightFrame();
  EXPECT_EQ(card.state, STATE_FREE);
  EXPECT_TRUE(MovingCards.empty());
  EXPECT_EQ(CardSuperSprite[7]->position.z, 0.0f) << "the card was drawn";
}

// Each flight moves along its own axis, and both are halfway, at 50, after 50 of their 100 ms.
TEST_F(MovingCardsTest, ImmediateFlightsRunSideBySide) {
  CardSlot a = Slot(1), b = Slot(2);
  MoveCardNow(&a, 0, 0, 100, 0, 100, STATE_FREE);
  MoveCardNow(&b, 0, 0, 0, 100, 100, STATE_FREE);
  clock.Advance(50);
  FlightFrame();
  EXPECT_EQ(LastPlaced(1).x, 50);
  EXPECT_EQ(LastPlaced(2).y, 50);
  clock.Advance(50);
  FlightFrame();
  EXPECT_EQ(a.state, STATE_FREE);
  EXPECT_EQ(b.state, STATE_FREE);
}

// The blocker lands at 100 ms; all three queued flights still wait through the frames at 60 and
// 100 ms. After that, each frame 10 ms later starts exactly one flight from its own take-off time:
// x is 0 then, 25 after 25 ms, and 50 once landed after 50 ms.
TEST_F(MovingCardsTest, QueuedFlightsRunOneAfterAnotherAndOnlyWhenNothingRuns) {
  CardSlot blocker = Slot(0), q[3] = {Slot(1), Slot(2), Slot(3)};
  MoveCardNow(&blocker, 0, 0, 100, 0, 100, STATE_FREE);
  for (CardSlot& c : q) QueueCardMove(&c, 0, 0, 50, 0, 50, STATE_FREE);
  for (CardSlot& c : q) EXPECT_EQ(c.state, STATE_MOVING) << "queued cards hide at once";

  clock.Advance(60);
  FlightFrame();
  EXPECT_EQ(QueuedMoves.size(), 3u) << "a queued flight started while another ran";
  clock.Advance(40);
  FlightFrame();  // the blocker arrives; the queue waits for the next frame
  EXPECT_EQ(blocker.state, STATE_FREE);
  EXPECT_EQ(QueuedMoves.size(), 3u);

  for (int i = 0; i < 3; ++i) {
    clock.Advance(10);
    FlightFrame();  // flight i starts now, with its own start time
    EXPECT_EQ(LastPlaced(i + 1).x, 0) << "flight " << i << " kept its queueing time";
    EXPECT_EQ(QueuedMoves.size(), 2u - i);
    clock.Advance(25);
    FlightFrame();
    EXPECT_EQ(LastPlaced(i + 1).x, 25);
    for (int later = i + 1; later < 3; ++later) EXPECT_EQ(q[later].state, STATE_MOVING);
    clock.Advance(25);
    FlightFrame();
    EXPECT_EQ(q[i].state, STATE_FREE);
    EXPECT_EQ(q[i].x, 50);
  }
  EXPECT_TRUE(QueuedMoves.empty());
}

// Only the back record is drawn, halfway from (300,300) to (100,200), which is (200,250). Record 9
// stays unprojected, and faceDown is still 1 after landing.
TEST_F(MovingCardsTest, FaceDownCardFliesShowingItsBack) {
  CardSlot card = Slot(9);
  card.faceDown = 1;
  MoveCardNow(&card, 300, 300, 100, 200, 100, STATE_LYING);
  clock.Advance(50);
  FlightFrame();
  EXPECT_EQ(LastPlaced(CARD_BACK).x, 200);
  EXPECT_EQ(LastPlaced(CARD_BACK).y, 250);
  EXPECT_EQ(CardSuperSprite[9]->position.z, 0.0f) << "the face was drawn";
  clock.Advance(50);
  FlightFrame();
  EXPECT_EQ(card.faceDown, 1);
  EXPECT_EQ(card.state, STATE_LYING);
}

// Clearing drops both lists without landing anything, so the slot is left at STATE_MOVING.
TEST_F(MovingCardsTest, ClearingDropsRunningAndQueuedFlights) {
  CardSlot a = Slot(1), b = Slot(2);
  MoveCardNow(&a, 0, 0, 10, 10, 100, STATE_FREE);
  QueueCardMove(&b, 0, 0, 10, 10, 100, STATE_FREE);
  ClearMovingCards();
  EXPECT_TRUE(MovingCards.empty());
  EXPECT_TRUE(QueuedMoves.empty());
  clock.Advance(200);
  FlightFrame();
  EXPECT_EQ(a.state, STATE_MOVING) << "a dropped flight still landed";
}

namespace {

// landings outlives each test, so the test clears it before landing.
std::vector<MovingCard> landings;
void RecordLanding(const MovingCard& flight) { landings.push_back(flight); }

}  // namespace

// The flight is pushed directly, not through MoveCardNow, so the slot keeps STATE_FREE until
// LandMovingCards first marks it moving. At 100 ms drawing skips the flight and leaves it listed.
// Only LandMovingCards sets the target state and calls the callback, exactly once.
TEST_F(MovingCardsTest, DrawingOnlyReadsAndLandingComesAfterIt) {
  CardSlot card = Slot(4, 10, 20);
  MovingCards.push_back(NewFlight(&card, 0, 0, 100, 0, 100, STATE_LYING));
  clock.Advance(50);
  DrawMovingCards();
  EXPECT_EQ(LastPlaced(4).x, 50);
  EXPECT_EQ(card.state, STATE_FREE) << "drawing marked the card";
  landings.clear();
  LandMovingCards(RecordLanding);
  EXPECT_EQ(card.state, STATE_MOVING) << "still on its way";
  EXPECT_TRUE(landings.empty());

  clock.Advance(50);
  DrawMovingCards();
  EXPECT_EQ(LastPlaced(4).x, 50) << "a flight at its place is not drawn";
  EXPECT_EQ(card.state, STATE_MOVING);
  EXPECT_EQ(MovingCards.size(), 1u) << "drawing landed the card";
  LandMovingCards(RecordLanding);
  EXPECT_EQ(card.state, STATE_LYING);
  EXPECT_EQ(card.x, 100);
  EXPECT_EQ(card.y, 0);
  ASSERT_EQ(landings.size(), 1u);
  EXPECT_EQ(landings[0].card, &card);
  EXPECT_TRUE(MovingCards.empty());
}
