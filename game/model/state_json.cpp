/*
 * Builds JSON fragments by string concatenation. CardJson formats one card, PileJson and JsonList
 * join records in brackets with commas, and JsonText quotes a text.
 */
#include "state_json.h"

#include <cstdio>

namespace velva::game {

std::string CardJson(const CardSlot& slot,
                     std::initializer_list<std::pair<const char*, int32_t>> extra) {
  // Any non-zero selected or faceDown is written as 1.
  std::string out = "{\"card\":" + std::to_string(slot.card) + ",\"x\":" + std::to_string(slot.x) +
                    ",\"y\":" + std::to_string(slot.y) + ",\"state\":" + std::to_string(slot.state) +
                    ",\"selected\":" + std::to_string(slot.selected ? 1 : 0) +
                    ",\"faceDown\":" + std::to_string(slot.faceDown ? 1 : 0);
  for (const auto& [key, value] : extra) {
    out += ",\"";
    out += key;
    // Extra keys are inserted without escaping, so they must already be valid JSON key text.
    out += "\":" + std::to_string(value);
  }
  return out + "}";
}

std::string CardJson(int32_t card, int32_t x, int32_t y, int32_t state) {
  // The other fields keep CardSlot defaults, so selected and faceDown print as 0.
  CardSlot slot;
  slot.card = card;
  slot.x = x;
  slot.y = y;
  slot.state = state;
  return CardJson(slot);
}

std::string PileJson(const CardSlot* pile, int32_t count) {
  std::string out = "[";
  for (int32_t i = 0; i < count; ++i) {
    // A count of 0 gives "[]".
    if (i) out += ",";
    out += CardJson(pile[i]);
  }
  return out + "]";
}

std::string JsonList(const std::string* items, size_t count) {
  std::string out = "[";
  for (size_t i = 0; i < count; ++i) {
    if (i) out += ",";
    out += items[i];
  }
  return out + "]";
}

std::string JsonText(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
      out += buffer;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace velva::game
