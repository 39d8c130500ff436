#include "game/games/fast15/fast15.h"

#include <vector>

#include "game/games/fast15/fast15_rules.h"
#include "game/games/fast15/fast15_view.h"
#include "game/model/state_json.h"

namespace velva::game {

namespace {

void Fast15Stop(GameState&) {}

}  // namespace

std::string Fast15Describe(const GameState&) {
  const Fast15Table& t = fast15Table;
  return "\"piles\":{\"grid\":" + PileJson(t.grid, t.gridCount) +
         ",\"stock\":" + PileJson(t.stock, t.stockCount) + "}";
}

const GameModule& Fast15Game() {
  static const GameModule module = [] {
    GameModule m;
    m.name = "Fast15";
    m.Start = Fast15New;
    m.Update = Fast15Input;
    m.Draw = Fast15Draw;
    m.Stop = Fast15Stop;
    m.Help = Fast15Help;
    m.Describe = Fast15Describe;
    m.Score = Fast15Score;
    return m;
  }();
  return module;
}

}  // namespace velva::game
