// A hand-driven game clock for animation tests.
#pragma once

#include <cstdint>

#include "game/model/clock.h"

namespace velva::game::testing {

class ManualClock {
 public:
  explicit ManualClock(int64_t start = 1000) : now_(start) {
    SetClockSource([this] { return now_; });
  }
  ~ManualClock() { SetClockSource({}); }
  void Advance(int64_t ms) { now_ += ms; }
  int64_t now() const { return now_; }

 private:
  int64_t now_;
};

}  // namespace velva::game::testing
