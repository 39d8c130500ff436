// Settings and statistics across runs, the way the shell starts, switches and ends.
#include "game/prefs/settings.h"
#include "game/prefs/preferences_merge.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "prefs_test_files.h"

using namespace velva::game::testing;
using namespace velva::game;

namespace {

// One run of the program against one preferences file.
struct ProgramRun {
  // Like a program start: reads the file into the store and the state, then starts FreeCell, which
  // loads that game's statistic.
  explicit ProgramRun(std::string file) : file(std::move(file)) {
    LoadSettings(*state, store, this->file);
    Start("FreeCell");
  }
  void Start(const std::string& game) {
    state->name = game;
    LoadStatistic(*state, store);
  }
  // The leaving game's statistic is stored before the name changes, so it lands under the old
  // game's key; the settings are written after Start, so last_game names the new game.
  void Switch(const std::string& game) {
    SaveStatistic(*state, store);
    Start(game);
    SaveSettings(*state, store, file);
  }
  // Stores the current game's statistic, then writes the whole store to the file.
  void Quit() {
    SaveStatistic(*state, store);
    SaveSettings(*state, store, file);
  }
  std::string file;
  FastPreferences store;
  std::unique_ptr<GameState> state = std::make_unique<GameState>();
};

// Keys in the file carry a trailing zero byte, so "last_time" is written with a length of 10.
Bytes FileRecord(const std::string& key, const std::string& value) {
  return Record(key + '\0', value);
}

const Bytes LAST_TIME_ZERO = FileRecord("last_time", std::string(4, '\0'));
const Bytes FREECELL_STATISTIC = FileRecord("statistic:FreeCell", std::string(148, '\0'));

// The last_game value is zero-terminated as well.
Bytes LastGame(const std::string& name) { return FileRecord("last_game", name + '\0'); }

using Settings = ScratchDir;

// Reads the value only when it is exactly 4 bytes long and gives 0 otherwise; memcpy copies the
// bytes without needing an aligned int32_t.
int32_t GetLastTime(const FastPreferences& store) {
  int32_t value = 0;
  if (store.GetDataSize("last_time") == 4) std::memcpy(&value, store.GetData("last_time"), 4);
  return value;
}

TEST_F(Settings, FirstRunWritesThreeRecordsAndTheNextRunReversesThem) {
  ProgramRun first(Path("velvapyramid.pref"));
  EXPECT_EQ(first.state->lastGame, "");
  EXPECT_EQ(first.state->lastTime, 0);
  first.Quit();
  // The first file has last_time, then last_game, then the FreeCell statistic, and it must match
  // the stored sample file byte for byte.
  const Bytes expected = Concat({LAST_TIME_ZERO, LastGame("FreeCell"), FREECELL_STATISTIC});
  EXPECT_EQ(ReadBytes(Path("velvapyramid.pref")), expected);
  EXPECT_EQ(ReadBytes(std::string(VELVA_TEST_DATA_DIR) + "/prefs/first_run.pref"), expected);

  ProgramRun second(Path("velvapyramid.pref"));
  EXPECT_EQ(second.state->lastGame, "FreeCell");
  second.Quit();
  // Loading puts each record in front of the earlier ones, so the second run's store, and the file
  // it writes, list the records in reverse order.
  EXPECT_EQ(ReadBytes(Path("velvapyramid.pref")),
            Concat({FREECELL_STATISTIC, LastGame("FreeCell"), LAST_TIME_ZERO}));
}

TEST_F(Settings, HighscoreIsStoredLittleEndianAtOffset28AndComesBack) {
  ProgramRun first(Path("p"));
  first.Switch("Pyramid 13");
  // Leaving FreeCell stores its block; Pyramid 13 has none until it is left.
  EXPECT_EQ(ReadBytes(Path("p")), Concat({LAST_TIME_ZERO, LastGame("Pyramid 13"), FREECELL_STATISTIC}));
  // 130 is 0x82, so the file must hold 82 00 00 00 at offsets 28 to 31; value 36 sits at offset
  // 144 (36 times 4), the last four bytes, where -2 is FE FF FF FF.
  first.state->statistic[HIGHSCORE] = 130;
  first.state->statistic[36] = -2;
  first.Quit();

  FastPreferences check;
  ASSERT_TRUE(check.LoadFile(Path("p")));
  ASSERT_EQ(check.GetDataSize("statistic:Pyramid 13"), 148u);
  const uint8_t* block = check.GetData("statistic:Pyramid 13");
  EXPECT_EQ(Bytes(block + 28, block + 32), (Bytes{0x82, 0, 0, 0}));
  EXPECT_EQ(Bytes(block + 144, block + 148), (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));

  ProgramRun second(Path("p"));
  EXPECT_EQ(second.state->lastGame, "Pyramid 13");
  EXPECT_EQ(second.state->statistic[HIGHSCORE], 0);  // FreeCell is played first
  second.Switch("Pyramid 13");
  EXPECT_EQ(second.state->statistic[HIGHSCORE], 130);
  EXPECT_EQ(second.state->statistic[36], -2);
  // Switching to the same game stores the block and reloads it, so the highscore stays.
  second.Switch("Pyramid 13");  // "Neu" keeps it
  EXPECT_EQ(second.state->statistic[HIGHSCORE], 130);
}

TEST_F(Settings, LastTimeIsCarriedThroughUnchanged) {
  WriteBytes(Path("p"), FileRecord("last_time", std::string("\x01\x02\x03\x84", 4)));
  ProgramRun run(Path("p"));
  // The bytes 01 02 03 84 read little-endian give 0x84030201, which is negative as an int32_t;
  // Quit must write back the same four bytes.
  EXPECT_EQ(run.state->lastTime, static_cast<int32_t>(0x84030201u));
  run.Quit();
  FastPreferences check;
  ASSERT_TRUE(check.LoadFile(Path("p")));
  ASSERT_EQ(check.GetDataSize("last_time"), 4u);
  EXPECT_EQ(Bytes(check.GetData("last_time"), check.GetData("last_time") + 4),
            (Bytes{0x01, 0x02, 0x03, 0x84}));
}

TEST_F(Settings, ShortStoredValuesAreZeroPadded) {
  // A 6-byte block sets value 0 to 5 and the two low bytes of value 1 to 6, with everything after
  // it zero; the 2-byte last_time 07 01 gives 0x0107.
  WriteBytes(Path("p"), Concat({FileRecord("statistic:FreeCell", std::string("\x05\0\0\0\x06\0", 6)),
                                FileRecord("last_time", std::string("\x07\x01", 2))}));
  ProgramRun run(Path("p"));
  EXPECT_EQ(run.state->lastTime, 0x0107);
  EXPECT_EQ(run.state->statistic[0], 5);
  EXPECT_EQ(run.state->statistic[1], 6);
  for (int i = 2; i < STATISTIC_VALUES; ++i) EXPECT_EQ(run.state->statistic[i], 0) << i;
}

// Neither a missing file nor an empty one changes the state or adds anything to the store.
TEST_F(Settings, MissingOrEmptyFileLeavesTheSettingsAlone) {
  WriteBytes(Path("empty"), {});
  for (const char* name : {"missing", "empty"}) {
    auto state = std::make_unique<GameState>();
    state->lastGame = "before";
    state->lastTime = 9;
    FastPreferences store;
    LoadSettings(*state, store, Path(name));
    EXPECT_EQ(state->lastGame, "before") << name;
    EXPECT_EQ(state->lastTime, 9) << name;
    EXPECT_EQ(store.Count(), 0u) << name;
  }
}

TEST_F(Settings, UnwritableFileIsReportedAndTheStoreKeepsEverything) {
  // The folder does not exist, so Quit's save fails, but the store still holds the highscore
  // block, and a later save to a writable path keeps it.
  ProgramRun run(Path("no-such-folder/p"));
  run.state->statistic[HIGHSCORE] = 12;
  run.Quit();
  EXPECT_FALSE(SaveSettings(*run.state, run.store, Path("no-such-folder/p")));
  ASSERT_TRUE(SaveSettings(*run.state, run.store, Path("p")));
  ProgramRun next(Path("p"));
  // Switching stores FreeCell's block and loads it back from the store, giving the 12 from the
  // failed run.
  next.Switch("FreeCell");
  EXPECT_EQ(next.state->statistic[HIGHSCORE], 12);
}

// Two copies of the game on one file: each read it at its start, each saves later.
TEST_F(Settings, ASecondCopySavingLaterKeepsTheFirstCopysHighscores) {
  // Both runs read the empty file at their start, so neither knows the other's statistics.
  WriteBytes(Path("p"), {});
  ProgramRun a(Path("p")), b(Path("p"));
  a.Switch("Pyramid 13");
  a.state->statistic[HIGHSCORE] = 130;
  a.Switch("Fast15");  // a game B never plays
  a.state->statistic[HIGHSCORE] = 55;
  a.Quit();
  b.Switch("Pyramid 13");
  b.state->statistic[HIGHSCORE] = 90;  // below A's
  b.state->statistic[36] = 4;
  b.Switch("Pyramid HiLo");
  b.state->statistic[HIGHSCORE] = 70;
  b.state->lastTime = 77;
  // B saves after A: the test expects the higher stored highscore per key (A's 130 over B's 90),
  // keys only on disk such as Fast15, and B's own other values and settings.
  b.Quit();

  FastPreferences file;
  ASSERT_TRUE(file.LoadFile(Path("p")));
  EXPECT_EQ(StoredHighscore(file, "statistic:Pyramid 13"), 130);
  EXPECT_EQ(StoredHighscore(file, "statistic:Fast15"), 55);
  EXPECT_EQ(StoredHighscore(file, "statistic:Pyramid HiLo"), 70);
  EXPECT_EQ(file.GetData("statistic:Pyramid 13")[144], 4) << "the other values are the saver's";
  EXPECT_EQ(file.GetString("last_game"), "Pyramid HiLo") << "the saver's settings";
  EXPECT_EQ(GetLastTime(file), 77);

  // B now knows A's best: choosing Pyramid 13 again shows it.
  b.Switch("Pyramid 13");
  EXPECT_EQ(b.state->statistic[HIGHSCORE], 130);
}

TEST_F(Settings, SavingRaisesTheShownHighscoreToTheStoredOne) {
  ProgramRun a(Path("p")), b(Path("p"));
  a.Switch("Fast15");
  a.state->statistic[HIGHSCORE] = 40;
  a.Quit();
  // The reload comes before this Switch's save; the save then raises the shown highscore to the 40
  // on disk.
  b.Switch("Fast15");  // loaded 0 before the save took A's 40 in
  EXPECT_EQ(b.state->statistic[HIGHSCORE], 40);
  b.state->statistic[HIGHSCORE] = 60;
  b.Quit();
  // A stores its block with 40; saving finds B's 60 on disk and raises A's shown highscore to 60.
  a.Switch("Fast15");
  EXPECT_EQ(a.state->statistic[HIGHSCORE], 60);
}

TEST_F(Settings, TwoCopiesSavingAtTheSameMomentLoseNoHighscore) {
  // Each run saves 60 times with rising highscores, so the file must end with each run's last
  // value, 180 for Pyramid 13 and 120 for Fast15, proving that no save overwrote the other run's
  // newer block.
  constexpr int SAVES = 60;
  ProgramRun a(Path("p")), b(Path("p"));
  a.Switch("Pyramid 13");
  b.Switch("Fast15");
  auto play = [](ProgramRun& run, int step) {
    for (int i = 1; i <= SAVES; ++i) {
      run.state->statistic[HIGHSCORE] = i * step;
      run.Switch(run.state->name);  // "Neu": save the block, write the file
    }
  };
  // std::ref lets each thread work on the test's own run; std::thread copies plain arguments.
  std::thread first(play, std::ref(a), 3), second(play, std::ref(b), 2);
  first.join();
  second.join();
  FastPreferences file;
  ASSERT_TRUE(file.LoadFile(Path("p")));
  EXPECT_EQ(StoredHighscore(file, "statistic:Pyramid 13"), SAVES * 3);
  EXPECT_EQ(StoredHighscore(file, "statistic:Fast15"), SAVES * 2);
}

TEST(MergeStoredPreferences, KeysOnlyOnDiskComeInAndTheStoreKeepsTheRest) {
  FastPreferences store, onDisk;
  store.SetString("last_game", "FreeCell");
  onDisk.SetString("last_game", "Fast15");
  onDisk.SetData("empty", nullptr, 0);
  onDisk.SetString("second", "2");
  onDisk.SetString("first", "1");
  // A short block on disk with a higher highscore; a longer, lower one in the store.
  Bytes shortBlock(32, 0), storeBlock(148, 0);
  // The disk's 32-byte block has highscore byte 9 at offset 28; the store's 148-byte block has 5
  // there and a marker 3 at its last byte.
  shortBlock[28] = 9;
  storeBlock[28] = 5;
  storeBlock[147] = 3;
  onDisk.SetData("statistic:X", shortBlock.data(), shortBlock.size());
  store.SetData("statistic:X", storeBlock.data(), storeBlock.size());
  MergeStoredPreferences(store, onDisk);

  // A key in both stores keeps the store's value.
  EXPECT_EQ(store.GetString("last_game"), "FreeCell");
  EXPECT_TRUE(store.Contains("empty"));
  EXPECT_EQ(store.GetData("empty"), nullptr);
  // Only the highscore comes from the disk; the block keeps the store's length and its other
  // bytes.
  EXPECT_EQ(StoredHighscore(store, "statistic:X"), 9);
  ASSERT_EQ(store.GetDataSize("statistic:X"), 148u);
  EXPECT_EQ(store.GetData("statistic:X")[147], 3);
  // The disk's new keys keep their order among themselves.
  store.ResetEntry();
  std::vector<std::string> keys;
  while (const PreferenceEntry* entry = store.NextEntry()) keys.push_back(entry->key);
  // The disk's order is statistic:X, first, second, empty, last_game; its new keys go in front in
  // that order, and statistic:X and last_game keep their places.
  EXPECT_EQ(keys, (std::vector<std::string>{"first", "second", "empty", "statistic:X", "last_game"}));
}

TEST(GamePreferences, IsOneStoreForTheWholeProgram) {
  // Each call returns the same object.
  EXPECT_EQ(&GamePreferences(), &GamePreferences());
  EXPECT_EQ(StatisticKey("Fast15"), "statistic:Fast15");
}

}  // namespace
