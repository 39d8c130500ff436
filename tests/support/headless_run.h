// Runs the real velvadeck program headless on a script and reads the card
// records of its `state` lines; shared by the games' end-to-end tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace velva::game::testing::headless {

struct Slot {
  int card, x, y, state, selected;
};

// Runs `velvadeck --headless --seed SEED --script` in a fresh folder (the
// preferences file lands there) and returns the lines printed on stdout.
inline std::vector<std::string> Run(const std::string& tag, int seed, const std::string& script) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / (tag + "_" + std::to_string(seed));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "script.txt") << script;
  const std::string command = "cd '" + dir.string() + "' && '" VELVADECK_PROGRAM
                              "' --headless --seed " + std::to_string(seed) + " --script script.txt";
  std::vector<std::string> lines;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return lines;
  std::string line;
  for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe)) {
    if (c != '\n') {
      line += static_cast<char>(c);
      continue;
    }
    lines.push_back(line);
    line.clear();
  }
  EXPECT_EQ(pclose(pipe), 0) << command;
  fs::remove_all(dir);
  return lines;
}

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
