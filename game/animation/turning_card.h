// Cards turning over in place about their vertical centre line. Owns the list
// of running turns; the CardSlot records belong to the games.
#pragma once

#include <cstdint>
#include <vector>

#include "game/model/definitions.h"

namespace velva::game {

struct TurningCard {
  int32_t angle = 0;          // thousandths of a degree: 0 face to the viewer, 180000 back
  int32_t targetAngle = 0;
  int64_t lastStep = 0;       // NowMs() of the last step
  int32_t stepInterval = 2;   // ms; a step needs strictly more than this since the last
  CardSlot* card = nullptr;   // not owned
  int32_t arrivalState = STATE_LYING;
  int32_t step = 0;           // -4000 or +4000
};

extern std::vector<TurningCard> TurningCards;

// Back to face (180 deg -> 0 deg). The card's state is not touched until the
// first step, which sets STATE_MOVING; the last step writes arrivalState.
void TurnCardUp(CardSlot* card, int32_t arrivalState);
// Face to back (0 deg -> 180 deg).
void TurnCardDown(CardSlot* card, int32_t arrivalState);

// Inside the 3D scene: draws every turning card at its angle (face and back,
// the hidden side culled). Changes no card and no turn.
void DrawTurningCards();
// After drawing: every turning card is STATE_MOVING; each turn takes at most
// one 4 deg step, and a turn that reaches its end writes the card's
// arrivalState and ends (its last angle was the one drawn before).
void StepTurningCards();

// Drops every running turn; the shell never calls it (a turn runs to its end
// across a game change), tests and a shutdown may.
void ClearTurningCards();

}  // namespace velva::game
