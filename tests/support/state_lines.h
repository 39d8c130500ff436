// Reading the headless driver's `state` lines and writing script lines: what
// the games' end-to-end tests share.
#pragma once

#include <regex>
#include <string>
#include <vector>

namespace velva::game::testing::headless {

struct Slot {
  int card, x, y, state, selected;
};

// The card records of the list `name` in a state line.
inline std::vector<Slot> Pile(const std::string& line, const std::string& name) {
  std::vector<Slot> slots;
  const size_t start = line.find("\"" + name + "\":[");
  if (start == std::string::npos) return slots;
  const std::string list = line.substr(start, line.find(']', start) - start);
  static const std::regex record(
      R"re(\{"card":(-?\d+),"x":(-?\d+),"y":(-?\d+),"state":(\d+),"selected":(\d))re");
  for (auto it = std::sregex_iterator(list.begin(), list.end(), record);
       it != std::sregex_iterator(); ++it) {
    slots.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]),
                     std::stoi((*it)[4]), std::stoi((*it)[5])});
  }
  return slots;
}

inline int Number(const std::string& line, const std::string& key) {
  const size_t at = line.find("\"" + key + "\":");
  return at == std::string::npos ? -1 : std::stoi(line.substr(at + key.size() + 3));
}

// `count` times: move the clock `stepMs` on and run a frame.
inline std::string Steps(int count, int stepMs) {
  std::string out;
  for (int i = 0; i < count; ++i) out += "advance " + std::to_string(stepMs) + "\nframes 1\n";
  return out;
}

inline std::string ClickOn(const Slot& slot) {
  return "click " + std::to_string(slot.x + 36) + " " + std::to_string(slot.y + 48) + "\n";
}

}  // namespace velva::game::testing::headless
