// Small builders for the headless driver's `state` line, shared by the games.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "definitions.h"

namespace velva::game {

// {"card":C,"x":X,"y":Y,"state":S,"selected":0|1,"faceDown":0|1} plus any extra
// integer members given, e.g. {{"place", slot.place}}.
std::string CardJson(const CardSlot& slot,
                     std::initializer_list<std::pair<const char*, int32_t>> extra = {});

// A card that only has a code and a position (FreeCell columns, cells, foundations).
std::string CardJson(int32_t card, int32_t x, int32_t y, int32_t state);

// The cards of a pile as a list of CardJson records, in pile order.
std::string PileJson(const CardSlot* pile, int32_t count);

// "[a,b,c]" from already formatted elements.
std::string JsonList(const std::string* items, size_t count);

// A JSON string literal with quotes and escapes.
std::string JsonText(const std::string& text);

}  // namespace velva::game
