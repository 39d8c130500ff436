/*
 * Registers Pyramid 13 with the shell. One static module record connects the deal, input, drawing,
 * help and score functions. A describe hook writes the table's piles and selection as JSON pairs.
 * Flights are settled before drawing and landed after it.
 */
#include "game/games/pyramid/pyramid13.h"

#include <string>
#include <vector>

#include "game/games/pyramid/pyramid13_rules.h"
#include "game/games/pyramid/pyramid13_view.h"
#include "game/model/state_json.h"

namespace velva::game {

namespace {

std::string DescribePyramid(const GameState&) {
  const PyramidTable& t = pyramidTable;
  // Key/value pairs without surrounding braces; every value comes from pyramidTable.
  return "\"piles\":{\"pyramid\":" + PileJson(t.pyramid, t.pyramidCount) +
         ",\"stock\":" + PileJson(t.stock, t.stockCount) +
         ",\"waste\":" + PileJson(t.waste, t.wasteCount) +
         ",\"removed\":" + PileJson(t.removed, t.removedCount) +
         "},\"selectionCount\":" + std::to_string(t.selectionCount) +
         ",\"selectionSum\":" + std::to_string(t.selectionSum);
}

}  // namespace

const GameModule& Pyramid13Game() {
  // Built once on the first call; the returned reference stays valid for the whole run.
  static const GameModule module{.name = "Pyramid 13",
                                 .Start = PyramidNew,
                                 .Update = PyramidInput,
                                 .Prepare = [](GameState&) { SettleLandedFlights(); },
                                 .Draw = PyramidDraw,
                                 .Advance = [](GameState&) { LandPyramidFlights(); },
                                 .Help = PyramidHelp,
                                 .Describe = DescribePyramid,
                                 .Score = PyramidScore};
  return module;
}

}  // namespace velva::game
