#include "game/animation/turning_card.h"

#include <gtest/gtest.h>

#include <vector>

#include "card_records.h"
#include "tests/support/game_fixture.h"

using namespace velva::game::testing;
using namespace velva::game;

namespace {

class TurningCardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeBareCardRecords();
    ResetTable();
  }
  void TearDown() override { ResetTable(); }
  ManualClock clock;
};

// One frame of turns as a game runs it: drawing, then the step.
void TurnFrame() {
  DrawTurningCards();
  StepTurningCards();
}

}  // namespace

// Runs a turn up to its end, one 3 ms frame at a time; returns which side
// faced the viewer in each frame (true: the back).
static std::vector<bool> SidesOfTurnUp(CardSlot& card, ManualClock& clock) {
  card.state = STATE_LYING;
  TurnCardUp(&card, STATE_FREE);
  EXPECT_EQ(card.state, STATE_LYING) << "starting a turn must not touch the state";
  std::vector<bool> sides;
  for (int frame = 0; frame < 60 && !TurningCards.empty(); ++frame) {
    clock.Advance(3);
    TurnFrame();
    const bool back = SuperSprite3DFacesViewer(*CardSuperSprite[CARD_BACK]);
    const bool face = SuperSprite3DFacesViewer(*CardSuperSprite[card.card]);
    EXPECT_NE(back, face) << "frame " << frame << " shows both sides or neither";
    if (!TurningCards.empty()) {
      EXPECT_EQ(card.state, STATE_MOVING) << "frame " << frame;
    }
    sides.push_back(back);
  }
  return sides;
}

TEST_F(TurningCardTest, TurnUpShowsTheBackForTwentyThreeStepsThenTheFace) {
  CardSlot card;
  card.card = 26;
  card.x = -36;  // centred on the eye's axis: the sides change exactly at 90 deg
  card.y = 80;
  const std::vector<bool> sides = SidesOfTurnUp(card, clock);
  ASSERT_EQ(sides.size(), 45u);
  for (size_t i = 0; i < sides.size(); ++i) EXPECT_EQ(sides[i], i < 23) << "frame " << i;
  EXPECT_EQ(card.state, STATE_FREE);
  EXPECT_FLOAT_EQ(CardSuperSprite[26]->position.x, 0.0f);
  EXPECT_FLOAT_EQ(CardSuperSprite[26]->position.y, 128.0f);
}

// Away from the axis the perspective moves the change of sides (the card is
// edge-on to the eye earlier), but it still happens once, back to face.
TEST_F(TurningCardTest, OffAxisTurnChangesSidesOnce) {
  CardSlot card;
  card.card = 40;
  card.x = 600;
  card.y = 300;
  const std::vector<bool> sides = SidesOfTurnUp(card, clock);
  ASSERT_EQ(sides.size(), 45u);
  EXPECT_TRUE(sides.front());
  EXPECT_FALSE(sides.back());
  int changes = 0;
  for (size_t i = 1; i < sides.size(); ++i) changes += sides[i] != sides[i - 1];
  EXPECT_EQ(changes, 1);
}

TEST_F(TurningCardTest, TurnDownEndsOnTheBack) {
  CardSlot card;
  card.card = 3;
  TurnCardDown(&card, STATE_LYING);
  int frames = 0;
  while (!TurningCards.empty() && frames < 100) {
    clock.Advance(3);
    TurnFrame();
    ++frames;
  }
  EXPECT_EQ(frames, 45);
  EXPECT_EQ(card.state, STATE_LYING);
  EXPECT_TRUE(SuperSprite3DFacesViewer(*CardSuperSprite[CARD_BACK])) << "last drawn at 176 deg";
}

TEST_F(TurningCardTest, StepsNeedMoreThanTwoMillisecondsEach) {
  CardSlot card;
  card.card = 0;
  TurnCardUp(&card, STATE_FREE);
  for (int i = 0; i < 10; ++i) {
    clock.Advance(1);
    TurnFrame();
  }
  // 10 ms in 1 ms frames: steps at +3, +6, +9.
  EXPECT_EQ(TurningCards.front().angle, 180000 - 3 * 4000);
  clock.Advance(2);
  TurnFrame();
  EXPECT_EQ(TurningCards.front().angle, 180000 - 4 * 4000) << "step at exactly +3 ms";
}

TEST_F(TurningCardTest, DrawingOnlyReadsAndTheStepComesAfterIt) {
  CardSlot card;
  card.card = 7;
  card.state = STATE_LYING;
  TurnCardUp(&card, STATE_FREE);
  clock.Advance(3);
  DrawTurningCards();
  DrawTurningCards();
  EXPECT_EQ(TurningCards.front().angle, 180000);
  EXPECT_EQ(card.state, STATE_LYING);
  StepTurningCards();
  EXPECT_EQ(TurningCards.front().angle, 176000);
  EXPECT_EQ(card.state, STATE_MOVING);
}
