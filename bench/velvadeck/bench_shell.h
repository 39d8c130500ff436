// What the frame benchmarks share: the shell on the headless host in a folder
// of its own (it writes its preferences file there), frames and clicks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "game/model/deck.h"
#include "game/shell/headless_host.h"
#include "game/shell/shell.h"

namespace velva::game::bench_shell {

inline void WorkInTemporaryFolder(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() / name;
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
}

inline void Frames(HeadlessHost& host, int count, int64_t stepMs) {
  for (int i = 0; i < count; ++i) {
    host.Advance(stepMs);
    RunFrame();
  }
}

inline void Click(HeadlessHost& host, int32_t x, int32_t y) {
  host.MovePointer(x, y);
  host.SetLeft(true);
  Frames(host, 1, 16);
  host.SetLeft(false);
  Frames(host, 1, 16);
}

// Starts the shell with a fixed deal and chooses the game with menu id `menuId`.
inline bool StartShellWith(HeadlessHost& host, int32_t menuId, const std::string& folder) {
  WorkInTemporaryFolder(folder);
  ProgramStart();
  SeedRandom(3);
  host.SetForeground(true);
  if (!InitShell(host)) return false;
  host.QueueMenu(menuId);
  Frames(host, 1, 16);
  return true;
}

}  // namespace velva::game::bench_shell
