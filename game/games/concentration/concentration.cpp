/*
 * Builds the Concentration game record and its JSON description of the table. The description
 * lists each slot's card with its current point value, then the turned slots in the order they
 * were turned.
 */
#include "game/games/concentration/concentration.h"

#include <algorithm>
#include <vector>

#include "game/games/concentration/concentration_rules.h"
#include "game/games/concentration/concentration_view.h"
#include "game/model/state_json.h"

namespace velva::game {

std::string ConcentrationDescribe(const GameState& state) {
  std::vector<std::string> cards;
  // Clamping keeps a bad slotCount from reading past the slot array.
  const int32_t count = std::clamp(state.slotCount, 0, MAX_SLOTS);
  for (int32_t k = 0; k < count; ++k) {
    // The slot's aux field is exported as the card's "value".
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
  // Function-local static, so the returned reference stays valid for the whole run.
  static const GameModule module{.name = "Concentration",
                                 .Start = ConcentrationNew,
                                 .Update = ConcentrationInput,
                                 .Draw = ConcentrationDraw,
                                 .Advance = ConcentrationAdvance,
                                 .Help = ConcentrationHelp,
                                 .Describe = ConcentrationDescribe,
                                 .Score = ConcentrationScore};
  return module;
}

}  // namespace velva::game
