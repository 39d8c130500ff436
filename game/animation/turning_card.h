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
// first update, which sets STATE_MOVING; the last step writes arrivalState.
void TurnCardUp(CardSlot* card, int32_t arrivalState);
// Face to back (0 deg -> 180 deg).
void TurnCardDown(CardSlot* card, int32_t arrivalState);

// Once per frame from a game's Draw, inside the 3D scene: draws every turning
// card (face and back, the hidden side culled) and takes at most one 4 deg step
// per turn.
void UpdateTurningCards();

// Drops every running turn; the shell never calls it (a turn runs to its end
// across a game change), tests and a shutdown may.
void ClearTurningCards();

}  // namespace velva::game
