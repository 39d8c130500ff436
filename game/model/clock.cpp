/*
 * Reads time from an installed source when one is set, otherwise from the steady clock as
 * milliseconds since its epoch.
 */
#include "clock.h"

#include <chrono>
#include <utility>

namespace velva::game {

namespace {

std::function<int64_t()>& Source() {
  static std::function<int64_t()> source;
  return source;
}

int64_t SteadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int64_t NowMs() {
  const auto& source = Source();
  // An empty function, whether the default or one installed empty, falls back to SteadyMs.
  return source ? source() : SteadyMs();
}

void SetClockSource(std::function<int64_t()> source) { Source() = std::move(source); }

}  // namespace velva::game
