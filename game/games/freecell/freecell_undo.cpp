#include "game/games/freecell/freecell_undo.h"

#include <algorithm>
#include <vector>

#include "game/animation/moving_cards.h"

namespace velva::game {

namespace {

std::vector<FreeCellMove> history;

// The cards of the flights running now and the place each one returns to.
struct Returning {
  CardSlot slot;   // what the flight moves; its address is the flight's card
  int32_t kind = 0, index = 0, row = 0;
  bool waiting = false;
};
Returning returning[MAX_STACK_ROWS];
int32_t waitingPlaces = 0;  // drawing asks about every card: most frames none waits

Returning* FlightOwner(const CardSlot* card) {
  for (Returning& r : returning) {
    if (&r.slot == card) return &r;
  }
  return nullptr;
}

bool IsOurs(const MovingCard& flight) { return FlightOwner(flight.card) != nullptr; }

void StopWaiting() {
  for (Returning& r : returning) r.waiting = false;
  waitingPlaces = 0;
}

// Where card i of the move lay on its destination (the table has given the
// cards back to the source already).
Point DestinationPosition(const GameState& state, const FreeCellMove& move, int32_t i) {
  if (move.toKind == PLACE_CELL) return CellPosition(move.to);
  if (move.toKind == PLACE_FOUNDATION) return FoundationPosition(move.to);
  return ColumnCardPosition(move.to, state.stackCount[move.to] + i);
}

void StartFlights(const GameState& state, const FreeCellMove& move) {
  for (int32_t i = 0; i < move.count; ++i) {
    Returning& r = returning[i];
    r.kind = move.fromKind;
    r.index = move.from;
    r.row = move.fromKind == PLACE_COLUMN ? state.stackCount[move.from] - move.count + i : 0;
    r.waiting = true;
    ++waitingPlaces;
    const Point target = move.fromKind == PLACE_CELL ? CellPosition(move.from)
                                                     : ColumnCardPosition(move.from, r.row);
    const Point start = DestinationPosition(state, move, i);
    r.slot = CardSlot{};
    r.slot.card = move.fromKind == PLACE_CELL ? state.freeCell[move.from] : state.stack[move.from][r.row];
    MoveCardNow(&r.slot, start.x, start.y, target.x, target.y, UNDO_FLIGHT_MS, STATE_LYING);
  }
}

}  // namespace

void ClearMoveHistory() {
  history.clear();
  FinishReturnFlights();
}

void RecordMove(const FreeCellMove& move) {
  if (move.count > 0) history.push_back(move);
}

size_t MovesToTakeBack() { return history.size(); }

bool TakeBackLastMove(GameState& state) {
  FinishReturnFlights();
  if (history.empty()) return false;
  const FreeCellMove move = history.back();
  history.pop_back();
  if (!TakeBackMove(state, move)) {
    history.clear();  // the table went its own way: no move of the history fits any more
    return false;
  }
  StartFlights(state, move);
  return true;
}

void FinishReturnFlights() {
  std::erase_if(MovingCards, IsOurs);
  StopWaiting();
}

void LandReturnFlights() {
  LandMovingCards([](const MovingCard& flight) {
    Returning* r = FlightOwner(flight.card);
    if (!r || !r->waiting) return;
    r->waiting = false;
    --waitingPlaces;
  });
}

bool PlaceWaiting(int32_t kind, int32_t index, int32_t row) {
  if (waitingPlaces == 0) return false;
  return std::any_of(std::begin(returning), std::end(returning), [&](const Returning& r) {
    return r.waiting && r.kind == kind && r.index == index && (kind != PLACE_COLUMN || r.row == row);
  });
}

bool ReturnFlightsRunning() {
  return std::any_of(MovingCards.begin(), MovingCards.end(), IsOurs);
}

}  // namespace velva::game
