#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Slot {
  int card, x, y, state;
};

// Runs velvadeck --headless in a fresh folder (it writes its preferences
// there) and returns the `state` lines it printed.
std::vector<std::string> RunScript(int seed, const std::string& script) {
  const fs::path dir = fs::temp_directory_path() / ("pyramid_headless_" + std::to_string(seed));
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

std::vector<Slot> Pile(const std::string& line, const std::string& name) {
  std::vector<Slot> slots;
  const size_t start = line.find("\"" + name + "\":[");
  if (start == std::string::npos) return slots;
  const std::string list = line.substr(start, line.find(']', start) - start);
  static const std::regex record(R"re(\{"card":(-?\d+),"x":(-?\d+),"y":(-?\d+),"state":(\d+))re");
  for (auto it = std::sregex_iterator(list.begin(), list.end(), record); it != std::sregex_iterator(); ++it) {
    slots.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4])});
  }
  return slots;
}

int Number(const std::string& line, const std::string& key) {
  const size_t at = line.find("\"" + key + "\":");
  return at == std::string::npos ? -1 : std::stoi(line.substr(at + key.size() + 3));
}

const char* kDealPyramid13 = "menu 101\nframes 1\nadvance 250\nframes 3\nstate\n";

std::string ClickCard(const Slot& slot) {
  return "click " + std::to_string(slot.x + 36) + " " + std::to_string(slot.y + 80) + "\n";
}

TEST(PyramidHeadlessTest, KingFromTheBottomRowScoresAndFliesToTheRemovedPile) {
  // Find a seeded deal with a king in the free bottom row.
  int seed = 0;
  Slot king{};
  for (int s = 1; s <= 40 && !seed; ++s) {
    const auto lines = RunScript(s, kDealPyramid13);
    ASSERT_EQ(lines.size(), 1u);
    for (const Slot& slot : Pile(lines[0], "pyramid")) {
      if (slot.state == 1 && slot.card % 13 == 12) {
        seed = s;
        king = slot;
        break;
      }
    }
  }
  ASSERT_NE(seed, 0) << "no deal with a free king";
  const auto lines = RunScript(seed, std::string(kDealPyramid13) + ClickCard(king) +
                                         "state\nadvance 250\nframes 2\nstate\n");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[1].find("\"game\":\"Pyramid 13\""), std::string::npos);
  EXPECT_EQ(Number(lines[1], "score"), 10);
  EXPECT_EQ(Number(lines[1], "highscore"), 10);
  const auto removed = Pile(lines[2], "removed");
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0].card, king.card);
  EXPECT_EQ(removed[0].x, 2);
  EXPECT_EQ(removed[0].y, 300);
}

TEST(PyramidHeadlessTest, HiLoJokerTakesABottomCardWithoutPoints) {
  std::string script = "menu 102\n";
  for (int i = 0; i < 200; ++i) script += "advance 30\nframes 1\n";  // deal and turn-up
  script += "state\nrclick 178 480\nadvance 250\nframes 2\nstate\n";
  const auto lines = RunScript(3, script);
  ASSERT_EQ(lines.size(), 2u);
  const auto before = Pile(lines[0], "pyramid");
  ASSERT_EQ(before.size(), 28u);
  EXPECT_EQ(before[21].state, 1);
  EXPECT_EQ(before[14].state, 2);
  EXPECT_EQ(Number(lines[1], "jokers"), 1);
  EXPECT_EQ(Number(lines[1], "cardsLeft"), 27);
  EXPECT_EQ(Number(lines[1], "score"), 0);
  const auto waste = Pile(lines[1], "waste");
  ASSERT_EQ(waste.size(), 2u);
  EXPECT_EQ(waste[1].card, before[21].card);
}

}  // namespace
