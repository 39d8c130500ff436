// A hand-made FreeCell table for the rule tests.
#pragma once

#include <initializer_list>
#include <vector>

#include "game/games/freecell/freecell_rules.h"

namespace velva::game::testing {

constexpr int32_t Card(int32_t suit, int32_t rank0) { return suit * 13 + rank0; }
constexpr int32_t KREUZ = 0, KARO = 1, HERZ = 2, PIK = 3;

// Eight columns as given (missing ones empty), empty cells and foundations.
inline GameState Table(std::initializer_list<std::vector<int32_t>> columns) {
  GameState state;
  state.stacks = 8, state.freeCells = 4, state.foundations = 4, state.decks = 1;
  for (auto& cell : state.freeCell) cell = -1;
  for (auto& top : state.foundation) top = -1;
  int32_t c = 0;
  for (const auto& column : columns) {
    for (int32_t r = 0; r < MAX_STACK_ROWS; ++r) {
      state.stack[c][r] = r < int32_t(column.size()) ? column[r] : CARD_NONE;
    }
    state.stackCount[c++] = int32_t(column.size());
  }
  for (; c < 8; ++c) {
    for (auto& row : state.stack[c]) row = CARD_NONE;
  }
  return state;
}

inline std::vector<int32_t> Column(const GameState& state, int32_t c) {
  return {state.stack[c], state.stack[c] + state.stackCount[c]};
}

// A point well inside the card rectangle at `corner`.
inline Point On(Point corner) { return {corner.x + 20, corner.y + 10}; }

}  // namespace velva::game::testing
