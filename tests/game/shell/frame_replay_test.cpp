// Every game played frame by frame through the headless shell: each presented
// frame must hash as recorded in tests/data/frames/<game>.txt.
//
// After a change that is meant to alter what the player sees, record the
// frames again with `build/tests/game/shell/frame_replay_tests --update` and
// commit the files. The text on the table comes from the font packages of
// scripts/install-deps: other fonts (or another FreeType) give other frames.
// The Windows build under Wine draws its text with DirectWrite and matches
// the same recordings, frame for frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/shell/frame_replay.h"

using namespace velva::game;

namespace {

namespace fs = std::filesystem;

bool updateFrames = false;  // --update: record the frames instead of comparing them

struct Replay {
  const char* game;  // the script is <game>.script, the frames <game>.txt
  uint64_t seed;
};

void PrintTo(const Replay& replay, std::ostream* out) {
  *out << replay.game << ", seed " << replay.seed;
}

const Replay kReplays[] = {
    {"freecell", 7}, {"pyramid13", 5}, {"pyramid_hilo", 3}, {"fast15", 11}, {"concentration", 4},
};

fs::path DataFile(const std::string& name) { return fs::path(VELVA_TEST_DATA_DIR) / "frames" / name; }

std::string ReadText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string Hex(uint64_t value) {
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(value));
  return buffer;
}

// "frame hash" lines; '#' lines are comments.
std::vector<uint64_t> ReadFrames(const fs::path& path) {
  std::vector<uint64_t> frames;
  std::istringstream lines(ReadText(path));
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    size_t index = 0;
    std::string hash;
    fields >> index >> hash;
    frames.push_back(std::stoull(hash, nullptr, 16));
  }
  return frames;
}

void WriteFrames(const Replay& replay, const std::vector<uint64_t>& frames) {
  std::ofstream file(DataFile(std::string(replay.game) + ".txt"), std::ios::binary);
  file << "# FrameHash of every frame of " << replay.game << ".script, seed " << replay.seed
       << ".\n# Recorded by frame_replay_tests --update.\n";
  for (size_t i = 0; i < frames.size(); ++i) file << i << " " << Hex(frames[i]) << "\n";
}

// Runs in a folder of its own: the run reads and writes the preferences file.
class InOwnFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("velva_frames_" + Hex(std::random_device{}()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    previous_ = fs::current_path();
    fs::current_path(folder_);
  }
  void TearDown() override {
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }

  fs::path folder_, previous_;
};

class FrameReplayTest : public InOwnFolder, public ::testing::WithParamInterface<Replay> {};

TEST_P(FrameReplayTest, EveryFrameLooksAsRecorded) {
  const Replay& replay = GetParam();
  const std::string script = ReadText(DataFile(std::string(replay.game) + ".script"));
  ASSERT_FALSE(script.empty()) << replay.game << ".script";
  const FrameReplay played = ReplayFrames(script, replay.seed);
  ASSERT_EQ(played.error, "");
  if (updateFrames) {
    WriteFrames(replay, played.frames);
    GTEST_SKIP() << "recorded " << played.frames.size() << " frames";
  }
  const std::vector<uint64_t> recorded = ReadFrames(DataFile(std::string(replay.game) + ".txt"));
  ASSERT_EQ(played.frames.size(), recorded.size());
  int differing = 0;
  for (size_t i = 0; i < recorded.size(); ++i) {
    if (played.frames[i] == recorded[i]) continue;
    if (++differing <= 5) {
      ADD_FAILURE() << "frame " << i << ": " << Hex(played.frames[i]) << ", recorded "
                    << Hex(recorded[i]);
    }
  }
  EXPECT_EQ(differing, 0) << "frames that differ from the recording";
}

// The window leaves out frames at rest; after every pass of the loop the
// player must see the picture drawn when no frame is left out. Returns the
// number of frames left out.
int32_t ExpectSameFramesWithIdleSaving(const std::string& script, uint64_t seed) {
  const FrameReplay drawn = ReplayFrames(script, seed, false);
  fs::remove("velvapyramid.pref");  // the second run starts from the same nothing
  const FrameReplay saving = ReplayFrames(script, seed, true);
  EXPECT_EQ(drawn.error, "");
  EXPECT_EQ(saving.error, "");
  EXPECT_EQ(drawn.leftOut, 0);
  EXPECT_EQ(saving.frames.size(), drawn.frames.size());
  for (size_t i = 0; i < std::min(drawn.frames.size(), saving.frames.size()); ++i) {
    if (saving.frames[i] != drawn.frames[i]) {
      ADD_FAILURE() << "frame " << i << ": " << Hex(saving.frames[i]) << ", drawn "
                    << Hex(drawn.frames[i]);
      break;
    }
  }
  return saving.leftOut;
}

TEST_P(FrameReplayTest, IdleSavingShowsEveryFrameAsWhenAllAreDrawn) {
  const Replay& replay = GetParam();
  ExpectSameFramesWithIdleSaving(ReadText(DataFile(std::string(replay.game) + ".script")),
                                 replay.seed);
}

INSTANTIATE_TEST_SUITE_P(Games, FrameReplayTest, ::testing::ValuesIn(kReplays),
                         [](const ::testing::TestParamInfo<Replay>& info) {
                           return std::string(info.param.game);
                         });

// Every game and page coming to rest after each step: most frames are left
// out, and none of them would have shown anything new.
TEST_F(InOwnFolder, IdleSavingOverRestsInEveryGameAndPage) {
  const std::string script = ReadText(fs::path(VELVA_TEST_DATA_DIR) / "idle" / "rest.script");
  ASSERT_FALSE(script.empty());
  const int32_t leftOut = ExpectSameFramesWithIdleSaving(script, 5);
  EXPECT_GT(leftOut, 100);
}

TEST(FrameHash, EveryByteOfEveryPixelCounts) {
  const uint32_t a[2] = {0xff000000, 0xff102030};
  const uint32_t b[2] = {0xff000000, 0xff102031};
  const uint32_t c[2] = {0xff102030, 0xff000000};
  EXPECT_NE(FrameHash(a, 2, 1), FrameHash(b, 2, 1));
  EXPECT_NE(FrameHash(a, 2, 1), FrameHash(c, 2, 1)) << "pixel order";
  EXPECT_EQ(FrameHash(a, 2, 1), FrameHash(a, 1, 2)) << "only the pixels, not the shape";
  EXPECT_EQ(FrameHash(a, 0, 5), 14695981039346656037ull) << "no pixels: the FNV offset basis";
  const uint8_t bytes[] = {0x30, 0x20, 0x10, 0xff};  // red, green, blue, alpha of a[1]
  uint64_t byByte = 14695981039346656037ull;
  for (uint8_t value : bytes) byByte = (byByte ^ value) * 1099511628211ull;
  EXPECT_EQ(FrameHash(a + 1, 1, 1), byByte);
}

TEST(ReplayFrames, ABadScriptRunsNothing) {
  const FrameReplay replay = ReplayFrames("frames 2\njump\n", 1);
  EXPECT_EQ(replay.error, "line 2: unknown command 'jump'");
  EXPECT_TRUE(replay.frames.empty());
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) updateFrames = updateFrames || std::string(argv[i]) == "--update";
  return RUN_ALL_TESTS();
}
