// A started shell on a HeadlessHost in a fresh temporary folder (the
// preferences file lands there), with a "Probe" game registered after the
// real ones that records its entry-point calls.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/crash/crash_guard.h"
#include "game/gui/help_page.h"
#include "game/model/clock.h"
#include "game/model/deck.h"
#include "game/shell/headless_driver.h"
#include "game/shell/headless_host.h"
#include "game/shell/shell.h"

namespace velva::game::testing {

struct ProbeLog {
  std::string calls;  // "Start,Stop,..." in order
  std::string frame;  // "Update,Prepare,Draw,..." in order
  int updates = 0;
  int helps = 0;
  int undos = 0;
};
inline ProbeLog probe;

inline void ProbeStart(GameState& s) { s.name = "Probe"; probe.calls += "Start,"; }
inline void ProbeStop(GameState&) { probe.calls += "Stop,"; }
inline void ProbeUpdate(GameState&) {
  ++probe.updates;
  probe.frame += "Update,";
}
inline void ProbePrepare(GameState&) { probe.frame += "Prepare,"; }
inline void ProbeDraw(GameState&) { probe.frame += "Draw,"; }
inline void ProbeAdvance(GameState&) { probe.frame += "Advance,"; }
inline void ProbeUndo(GameState&) { ++probe.undos; }
inline void ProbeHelp(GameState& s) {
  ++probe.helps;
  probe.frame += "Help,";
  static constexpr HelpLine lines[] = {{40, 70, "Eine Zeile."}};
  ShowHelpPage(s, {"Probe", lines});
}

inline GameModule ProbeGame() {
  GameModule m;
  m.name = "Probe";
  m.Start = ProbeStart;
  m.Stop = ProbeStop;
  m.Update = ProbeUpdate;
  m.Prepare = ProbePrepare;
  m.Draw = ProbeDraw;
  m.Advance = ProbeAdvance;
  m.Help = ProbeHelp;
  m.Undo = ProbeUndo;
  return m;
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallCrashGuard(true, "");
    folder_ = std::filesystem::temp_directory_path() /
              ("velva_shell_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    probe = ProbeLog{};
    ProgramStart();
    RegisterGame(ProbeGame());
    SeedRandom(11);
  }

  void TearDown() override {
    SetClockSource({});
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }

  // InitShell on the host; true when it started.
  bool Start() { return InitShell(host_); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) RunFrame();
  }

  void Menu(int32_t id) {
    host_.QueueMenu(id);
    RunFrame();
  }

  // Runs a headless script (docs/automation.md) on the started shell; returns
  // the lines it printed (its `state` lines).
  std::vector<std::string> PlayScript(const std::string& script) {
    const ScriptParse parse = ParseScript(script);
    EXPECT_EQ(parse.error, "");
    std::ostringstream out, err;
    EXPECT_EQ(RunScript(parse.commands, host_, out, err), 0) << err.str();
    std::vector<std::string> lines;
    std::istringstream text(out.str());
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }

  GameModule& Game(const std::string& name) {
    for (GameModule& game : gameList) {
      if (game.name == name) return game;
    }
    throw std::runtime_error("no game " + name);
  }

  bool PreferencesWritten() const { return std::filesystem::exists(folder_ / "velvapyramid.pref"); }

  HeadlessHost host_;
  std::filesystem::path folder_;
  std::filesystem::path previous_;
};

}  // namespace velva::game::testing
