#include "game/games/concentration/concentration.h"

#include <algorithm>
#include <vector>

#include "game/games/concentration/concentration_rules.h"
#include "game/games/concentration/concentration_view.h"
#include "game/model/state_json.h"

namespace velva::game {

namespace {

void ConcentrationStop(GameState&) {}

}  // namespace

std::string ConcentrationDescribe(const GameState& state) {
  std::vector<std::string> cards;
  const int32_t count = std::clamp(state.slotCount, 0, MAX_SLOTS);
  for (int32_t k = 0; k < count; ++k) {
    cards.push_back(CardJson(state.slot[k], {{"value", state.slot[k].aux}}));
  }
  std::vector<std::string> turned;
  for (int32_t i = 0; i < ConcentrationTurnedCount(); ++i) {
    turned.push_back(std::to_string(ConcentrationTurnedSlot(state, i)));
  }
  return "\"piles\":{\"slots\":" + JsonList(cards.data(), cards.size()) +
         "},\"turned\":" + JsonList(turned.data(), turned.size());
}

const GameModule& ConcentrationGame() {
  static const GameModule module = [] {
    GameModule m;
    m.name = "Concentration";
    m.Start = ConcentrationNew;
    m.Update = ConcentrationInput;
    m.Draw = ConcentrationDraw;
    m.Stop = ConcentrationStop;
    m.Help = ConcentrationHelp;
    m.Describe = ConcentrationDescribe;
    m.Score = ConcentrationScore;
    return m;
  }();
  return module;
}

}  // namespace velva::game
