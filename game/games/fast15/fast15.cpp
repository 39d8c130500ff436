/*
 * Builds the module record that plugs Fast 15 into the shell, plus the JSON piece describing its
 * table. The record's hooks all read or change the one shared fast15Table. Prepare starts a
 * waiting flight and Advance lands arrived ones around the drawing.
 */
#include "game/games/fast15/fast15.h"

#include <vector>

#include "game/animation/moving_cards.h"
#include "game/games/fast15/fast15_rules.h"
#include "game/games/fast15/fast15_view.h"
#include "game/model/state_json.h"

namespace velva::game {

// The state argument is unused: both piles come from fast15Table, the stock listed bottom first so
// its top card comes last.
std::string Fast15Describe(const GameState&) {
  const Fast15Table& t = fast15Table;
  return "\"piles\":{\"grid\":" + PileJson(t.grid, t.gridCount) +
         ",\"stock\":" + PileJson(t.stock, t.stockCount) + "}";
}

const GameModule& Fast15Game() {
  static const GameModule module{.name = "Fast15",
                                 .Start = Fast15New,
                                 .Update = Fast15Input,
                                 .Prepare = [](GameState&) { StartWaitingFlight(); },
                                 .Draw = Fast15Draw,
                                 .Advance = [](GameState&) { LandMovingCards(); },
                                 .Help = Fast15Help,
                                 .Describe = Fast15Describe,
                                 .Score = Fast15Score};
  return module;
}

}  // namespace velva::game
