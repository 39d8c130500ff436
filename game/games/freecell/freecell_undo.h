// FreeCell's move history: every completed move, taken back last first, the
// cards flying from where they lie to where they came from. Owns the history,
// the card records of those flights and the places that wait for them.
#pragma once

#include <cstddef>

#include "game/games/freecell/freecell_rules.h"

namespace velva::game {

constexpr int32_t UNDO_FLIGHT_MS = 200;

// A new deal: no history, no flight, no place waiting.
void ClearMoveHistory();

// Remembers a completed move (count 0: nothing is remembered).
void RecordMove(const FreeCellMove& move);

// Moves that can still be taken back.
size_t MovesToTakeBack();

// Takes the last move back on the table at once and starts its cards' flights
// (UNDO_FLIGHT_MS) from the destination to the source; until a card lands its
// place is waiting and is not drawn. Flights of an earlier take-back end first.
// False when there is no move left (or the table no longer matches the
// history: then the history is dropped).
bool TakeBackLastMove(GameState& state);

// Ends the running flights at once: every waiting place shows its card.
void FinishReturnFlights();

// After drawing: flights that have reached their place land.
void LandReturnFlights();

// Whether a returning card is still on its way to this place (kind PLACE_CELL
// or PLACE_COLUMN; `row` only for columns).
bool PlaceWaiting(int32_t kind, int32_t index, int32_t row = 0);

// Whether any flight back is running.
bool ReturnFlightsRunning();

}  // namespace velva::game
