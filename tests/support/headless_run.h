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

#if defined(_WIN32)
#define popen _popen
#define pclose _pclose
#endif

namespace velva::game::testing::headless {

// Runs `velvadeck --headless --seed SEED --script` in a fresh folder (the
// preferences file lands there) and returns the lines printed on stdout.
inline std::vector<std::string> Run(const std::string& tag, int seed, const std::string& script) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / (tag + "_" + std::to_string(seed));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "script.txt") << script;
#if defined(_WIN32)
  // Through cmd.exe: the program's full path is taken before the change of drive.
  const std::string program = fs::absolute(fs::path(VELVADECK_PROGRAM)).make_preferred().string();
  const std::string command = "cd /d \"" + dir.string() + "\" && \"" + program +
                              "\" --headless --seed " + std::to_string(seed) + " --script script.txt";
#else
  const std::string command = "cd '" + dir.string() + "' && '" VELVADECK_PROGRAM
                              "' --headless --seed " + std::to_string(seed) + " --script script.txt";
#endif
  std::vector<std::string> lines;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return lines;
  std::string line;
  for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe)) {
    if (c == '\r') continue;  // text mode on Windows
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
