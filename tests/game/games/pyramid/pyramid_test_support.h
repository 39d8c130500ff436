// Where the pyramid game tests click, on top of the shared game fixture.
#pragma once

#include "game/model/definitions.h"
#include "tests/support/game_fixture.h"

namespace velva::game::testing {

// Centre of the lower half of bottom-row card `column` (0..6): clear of the row above.
inline Point BottomCard(int32_t column) { return Point{142 + 76 * column + 36, 480}; }

}  // namespace velva::game::testing
