// A hand-driven clock, a deck laid out by the test and frames driven through a
// game's entry points, shared by the pyramid game tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "game/animation/moving_cards.h"
#include "game/animation/turning_card.h"
#include "game/cards/point_sprites.h"
#include "game/model/clock.h"
#include "game/model/definitions.h"
#include "game/model/game_module.h"

namespace velva::game::testing {

inline int64_t now = 100000;

inline void InstallClock() {
  now = 100000;
  SetClockSource([] { return now; });
  ClearMovingCards();
  ClearTurningCards();
  ClearPointSprites();
  mouse = Point{0, 0};
  mouseLeft = mouseRight = 0;
}

// Deck with the given cards at the given places; every other place gets the
// unused codes in ascending order.
inline void MakeDeck(int32_t (&deck)[52], const std::vector<std::pair<int32_t, int32_t>>& placed) {
  bool used[52] = {};
  std::fill(deck, deck + 52, -1);
  for (const auto& [index, card] : placed) {
    deck[index] = card;
    used[card] = true;
  }
  int32_t next = 0;
  for (int32_t& card : deck) {
    if (card != -1) continue;
    while (used[next]) ++next;
    card = next;
    used[next] = true;
  }
}

// One frame of play as the shell runs it.
inline void Frame(const GameModule& game, GameState& state, int64_t advanceMs = 0) {
  now += advanceMs;
  game.Update(state);
  game.Prepare(state);
  game.Draw(state);
  game.Advance(state);
}

inline void Click(const GameModule& game, GameState& state, Point at, bool right = false) {
  mouse = at;
  (right ? mouseRight : mouseLeft) = 1;
  Frame(game, state);
  (right ? mouseRight : mouseLeft) = 0;
  Frame(game, state);
}

// Runs frames 50 ms apart until no flight or turn is left (and one more, in
// which the game notices that the last flight has landed).
inline void Settle(const GameModule& game, GameState& state) {
  for (int i = 0; i < 400; ++i) {
    Frame(game, state, 50);
    if (MovingCards.empty() && QueuedMoves.empty() && TurningCards.empty()) {
      Frame(game, state, 50);
      if (TurningCards.empty()) return;
    }
  }
}

// Centre of the lower half of bottom-row card `column` (0..6): clear of the row above.
inline Point BottomCard(int32_t column) { return Point{142 + 76 * column + 36, 480}; }

// Card codes: suit * 13 + rank0 (rank0 0 = ace .. 12 = king).
constexpr int32_t Card(int32_t suit, int32_t rank) { return suit * 13 + rank - 1; }

}  // namespace velva::game::testing
