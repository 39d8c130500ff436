/*
 * Checks the JSON text written for cards, piles and strings. CardJson writes card, x, y, state,
 * selected and faceDown in that order, with both flags reduced to 0 or 1, then any extra fields in
 * the order given. JsonList and PileJson wrap their items in brackets separated by commas and give
 * [] for none, and JsonText quotes a string, escaping quotes, backslashes and control bytes while
 * passing bytes above 127 through.
 */
#include "game/model/state_json.h"

#include <gtest/gtest.h>

using namespace velva::game;

namespace {

TEST(CardJson, SlotWithExtrasAndFlagsNormalised) {
  CardSlot slot;
  slot.card = 12;
  slot.x = -5;
  slot.y = 300;
  slot.state = STATE_LYING;
  slot.selected = 7;
  slot.faceDown = 2;
  EXPECT_EQ(CardJson(slot, {{"place", 2}, {"aux", -1}}),
            R"({"card":12,"x":-5,"y":300,"state":2,"selected":1,"faceDown":1,"place":2,"aux":-1})");
  EXPECT_EQ(CardJson(-1, 10, 20, STATE_FREE),
            R"({"card":-1,"x":10,"y":20,"state":1,"selected":0,"faceDown":0})");
}

TEST(JsonList, JoinsWithCommas) {
  const std::string items[] = {"1", "{\"a\":2}", "[]"};
  EXPECT_EQ(JsonList(items, 3), R"([1,{"a":2},[]])");
  EXPECT_EQ(JsonList(items, 0), "[]");
}

TEST(JsonText, EscapesQuotesBackslashesAndControls) {
  EXPECT_EQ(JsonText("Pyramid 13"), "\"Pyramid 13\"");
  EXPECT_EQ(JsonText("a\"b\\c\nd\x01"), R"("a\"b\\c\u000ad\u0001")");
  EXPECT_EQ(JsonText("K\xf6nig"), "\"K\xf6nig\"");
}

}  // namespace

TEST(PileJson, CardsInPileOrder) {
  CardSlot pile[2];
  pile[0].card = 5;
  pile[1].card = 51;
  pile[1].x = 10;
  EXPECT_EQ(PileJson(pile, 2),
            R"([{"card":5,"x":0,"y":0,"state":0,"selected":0,"faceDown":0},)"
            R"({"card":51,"x":10,"y":0,"state":0,"selected":0,"faceDown":0}])");
  EXPECT_EQ(PileJson(pile, 0), "[]");
}
