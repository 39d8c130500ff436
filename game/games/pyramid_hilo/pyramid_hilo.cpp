/*
 * Wires Pyramid HiLo into the shell. The rules and view functions fill one module record.
 * DescribeHiLo turns the shared pyramid table and the HiLo counters into JSON text that describes
 * the state.
 */
#include "game/games/pyramid_hilo/pyramid_hilo.h"

#include <string>
#include <vector>

#include "game/games/pyramid/pyramid_table.h"
#include "game/games/pyramid_hilo/pyramid_hilo_rules.h"
#include "game/games/pyramid_hilo/pyramid_hilo_view.h"
#include "game/model/state_json.h"

namespace velva::game {

namespace {

// Every HiLo card also says where it is (pyramid, waste, gone).
std::string PlacedPileJson(const CardSlot* pile, int32_t count) {
  // Each card carries its place code (0 waste, 2 pyramid, 4 gone), so removed pyramid cards and
  // turned stock cards still appear in their arrays.
  std::vector<std::string> cards;
  for (int32_t i = 0; i < count; ++i) cards.push_back(CardJson(pile[i], {{"place", pile[i].place}}));
  return JsonList(cards.data(), cards.size());
}

std::string DescribeHiLo(const GameState&) {
  const PyramidTable& t = pyramidTable;
  // Yields key/value pairs without enclosing braces, starting with "piles":{ and ending with
  // "won":true or "won":false.
  return "\"piles\":{\"pyramid\":" + PlacedPileJson(t.pyramid, t.pyramidCount) +
         ",\"stock\":" + PlacedPileJson(t.stock, t.stockCount) +
         ",\"waste\":" + PlacedPileJson(t.waste, t.wasteCount) +
         "},\"jokers\":" + std::to_string(HiLoJokers()) +
         ",\"streak\":" + std::to_string(HiLoStreak()) +
         ",\"cardsLeft\":" + std::to_string(t.cardsLeft) +
         ",\"won\":" + (HiLoWinAnnounced() ? "true" : "false");
}

}  // namespace

const GameModule& PyramidHiLoGame() {
  // Built on the first call and kept for the whole run, so every caller gets the same record.
  static const GameModule module{.name = "Pyramid HiLo",
                                 .Start = HiLoNew,
                                 .Update = HiLoInput,
                                 .Prepare = HiLoPrepare,
                                 .Draw = HiLoDraw,
                                 .Advance = HiLoAdvance,
                                 .Help = HiLoHelp,
                                 .Describe = DescribeHiLo,
                                 .Score = HiLoScore};
  return module;
}

}  // namespace velva::game
