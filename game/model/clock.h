// The millisecond clock of the game. The host installs its source at start-up;
// tests install a hand-driven one. Everything that animates reads NowMs().
#pragma once

#include <cstdint>
#include <functional>

namespace velva::game {

int64_t NowMs();
void SetClockSource(std::function<int64_t()> source);  // empty: the steady system clock

}  // namespace velva::game
