// What the game tests share: a hand-driven clock, a table cleared of what an
// earlier test left behind, decks laid out by the test, the pages' screen
// buttons, and frames run through a game's entry points in the shell's order.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "game/animation/moving_cards.h"
#include "game/animation/turning_card.h"
#include "game/cards/point_sprites.h"
#include "game/gui/gui.h"
#include "game/model/clock.h"
#include "game/model/definitions.h"
#include "game/model/game_module.h"

namespace velva::game::testing {

// The game clock while it lives: starts at `start` ms and moves only with Advance.
class ManualClock {
 public:
  explicit ManualClock(int64_t start = 1000) : now_(start) {
    SetClockSource([this] { return now_; });
  }
  ~ManualClock() { SetClockSource({}); }
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;

  void Advance(int64_t ms) { now_ += ms; }
  int64_t now() const { return now_; }

 private:
  int64_t now_;
};

// Card code from suit 0..3 (Kreuz, Karo, Herz, Pik) and rank 1 (ace) .. 13 (king).
constexpr int32_t Card(int32_t suit, int32_t rank) { return suit * 13 + rank - 1; }

// A deck with the given (deck index, card) pairs; every other index gets the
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

// No flights, turns or point labels left running, the pointer at (0, 0) with
// both buttons up.
inline void ResetTable() {
  ClearMovingCards();
  ClearTurningCards();
  ClearPointSprites();
  mouse = Point{0, 0};
  mouseLeft = mouseRight = 0;
}

// Only the pages' two screen buttons, waiting above the surface.
inline void ResetScreenButtons() {
  ResetGui();
  AddScreenButtons();
}

// One frame of a game as the shell runs it (the input only on the play screen).
inline void RunGameFrame(const GameModule& game, GameState& state) {
  if (state.screen == SCREEN_PLAY && game.Update) game.Update(state);
  if (game.Prepare) game.Prepare(state);
  if (game.Draw) game.Draw(state);
  if (game.Advance) game.Advance(state);
}

// A test of one game on a reset table, with the clock at 100000 ms.
class GameTest : public ::testing::Test {
 protected:
  explicit GameTest(const GameModule& game) : game(game) {}
  void SetUp() override { ResetTable(); }
  void TearDown() override { ResetGui(); }

  // Moves the clock on, then runs one frame.
  void Frame(int64_t advanceMs = 0) {
    clock.Advance(advanceMs);
    RunGameFrame(game, state);
  }

  // Left (or right) button down over `at` for one frame, up for the next.
  void Click(Point at, bool right = false) {
    mouse = at;
    (right ? mouseRight : mouseLeft) = 1;
    Frame();
    (right ? mouseRight : mouseLeft) = 0;
    Frame();
  }

  // Frames 50 ms apart until no flight or turn is left, and one more, in which
  // the game sees that the last one has ended (and may start new turns).
  void Settle() {
    for (int i = 0; i < 400; ++i) {
      Frame(50);
      if (MovingCards.empty() && QueuedMoves.empty() && TurningCards.empty()) {
        Frame(50);
        if (TurningCards.empty()) return;
      }
    }
  }

  ManualClock clock{100000};
  const GameModule& game;
  GameState state;
};

}  // namespace velva::game::testing
