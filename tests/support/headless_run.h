// Runs the real velvadeck program headless on a script (the test defines
// VELVADECK_PROGRAM); shared by the games' end-to-end tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/state_lines.h"

namespace velva::game::testing::headless {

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

}  // namespace velva::game::testing::headless
