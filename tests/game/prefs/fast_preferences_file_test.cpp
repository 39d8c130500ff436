// The store's file: exact bytes, order across save and load, broken files, failed saves.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/resource.h>  // a small file size limit
#include <sys/stat.h>      // mkfifo
#endif

#include <csignal>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game/prefs/fast_preferences.h"
#include "prefs_test_files.h"

using namespace velva::game::testing;
using namespace velva::game;

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Key and raw value of every entry, front first.
Entries Contents(FastPreferences& store) {
  // Walks the store with ResetEntry and NextEntry, comparing values as raw bytes, so the zero byte
  // that SetString adds is part of each value.
  Entries entries;
  store.ResetEntry();
  while (const PreferenceEntry* entry = store.NextEntry()) {
    entries.emplace_back(entry->key, std::string(entry->value.begin(), entry->value.end()));
  }
  return entries;
}

std::string DataFile(const std::string& name) {
  return std::string(VELVA_TEST_DATA_DIR) + "/prefs/" + name;
}

using PrefsFile = ScratchDir;

TEST_F(PrefsFile, OneTextRecordIsThirteenBytes) {
  FastPreferences store;
  store.SetString("a", "xy");
  ASSERT_TRUE(store.SaveFile(Path("p")));
  // A record is a 32-bit little-endian key length, the key with its zero byte, a 32-bit value
  // length and the value; SetString stores a zero after xy, so 4 + 2 + 4 + 3 = 13 bytes.
  EXPECT_EQ(ReadBytes(Path("p")),
            (Bytes{0x02, 0, 0, 0, 0x61, 0, 0x03, 0, 0, 0, 0x78, 0x79, 0}));
}

TEST_F(PrefsFile, ValuelessKeyIsWrittenWithLengthZeroAndReadBack) {
  FastPreferences store;
  // Length 0 writes no value bytes, and the loaded entry has an empty value for which GetData
  // gives nullptr.
  store.SetData("k", "x", 0);
  ASSERT_TRUE(store.SaveFile(Path("p")));
  EXPECT_EQ(ReadBytes(Path("p")), (Bytes{2, 0, 0, 0, 'k', 0, 0, 0, 0, 0}));
  FastPreferences loaded;
  ASSERT_TRUE(loaded.LoadFile(Path("p")));
  EXPECT_EQ(Contents(loaded), (Entries{{"k", ""}}));
  EXPECT_EQ(loaded.GetData("k"), nullptr);
}

TEST_F(PrefsFile, EmptyStoreWritesAnEmptyFileOverTheOldOne) {
  WriteBytes(Path("p"), Record(std::string("old\0", 4), "v"));
  FastPreferences store;
  // An empty store replaces the file with zero bytes instead of leaving the old record.
  ASSERT_TRUE(store.SaveFile(Path("p")));
  EXPECT_TRUE(ReadBytes(Path("p")).empty());
}

TEST_F(PrefsFile, LoadReversesTheOrderAndSavingAgainWritesItReversed) {
  FastPreferences store;
  store.SetString("b", "1");
  store.SetString("a", "2");
  // The entry set last is at the front and is written first, so a comes before b in the file.
  ASSERT_TRUE(store.SaveFile(Path("first")));
  const Bytes recordA = Record(std::string("a\0", 2), std::string("2\0", 2));
  const Bytes recordB = Record(std::string("b\0", 2), std::string("1\0", 2));
  EXPECT_EQ(ReadBytes(Path("first")), Concat({recordA, recordB}));

  FastPreferences reloaded;
  // Loading puts each record at the front in turn, so b ends up first and the second save writes b
  // before a.
  ASSERT_TRUE(reloaded.LoadFile(Path("first")));
  ASSERT_TRUE(reloaded.SaveFile(Path("second")));
  EXPECT_EQ(ReadBytes(Path("second")), Concat({recordB, recordA}));
}

TEST_F(PrefsFile, LoadingAddsToTheStoreAndLaterDuplicatesWin) {
  WriteBytes(Path("p"), Concat({Record(std::string("x\0", 2), std::string("old\0", 4)),
                                Record(std::string("y\0", 2), ""),
                                Record(std::string("x\0", 2), std::string("new\0", 4))}));
  FastPreferences store;
  store.SetString("mine", "kept");
  store.SetString("y", "overwritten");
  // Loading merges into what the store holds: mine stays, y takes the file's empty value, and the
  // second x replaces the first.
  ASSERT_TRUE(store.LoadFile(Path("p")));
  EXPECT_EQ(Contents(store), (Entries{{"x", std::string("new\0", 4)}, {"y", ""}, {"mine", std::string("kept\0", 5)}}));
}

TEST_F(PrefsFile, MissingOrUnreadableFileLeavesTheStoreAlone) {
  FastPreferences store;
  store.SetString("k", "v");
  EXPECT_FALSE(store.LoadFile(Path("does-not-exist")));
  EXPECT_FALSE(store.LoadFile(dir_.string()));  // a folder
#if !defined(_WIN32)  // a named pipe in a folder is a POSIX thing
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
  EXPECT_FALSE(store.LoadFile(Path("pipe")));  // must not wait for a writer
#endif
  EXPECT_EQ(Contents(store), (Entries{{"k", std::string("v\0", 2)}}));
}

TEST_F(PrefsFile, SaveIntoAMissingFolderFails) {
  FastPreferences store;
  store.SetString("k", "v");
  EXPECT_FALSE(store.SaveFile(Path("no/such/folder/p")));
}

TEST_F(PrefsFile, SaveFailingMidwayKeepsTheOldFile) {
#if defined(_WIN32)
  GTEST_SKIP() << "a file size limit for the process is a POSIX resource limit";
#else
  const Bytes old = Record(std::string("old\0", 4), std::string("value\0", 6));
  WriteBytes(Path("p"), old);
  FastPreferences store;
  const std::string big(64 * 1024, 'z');
  store.SetString("big", big);

  // Writes beyond 1 KiB fail with EFBIG instead of ending the process.
  rlimit saved{};
  // The old limit and handler are kept so both can be put back before any expectation runs.
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The 64 KiB value cannot fit under the 1 KiB limit, so the write fails part way through.
  const bool saved_ok = store.SaveFile(Path("p"));
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(saved_ok);
  EXPECT_EQ(ReadBytes(Path("p")), old);
  // The failed save must leave neither a changed p nor a temporary file beside it.
  EXPECT_FALSE(std::filesystem::exists(Path("p.tmp")));
  ASSERT_TRUE(store.SaveFile(Path("p")));  // with room again it works
  // The key big with its zero is 4 bytes: 4 for the key length, 4 for the key, 4 for the value
  // length, then 65536 value bytes and their zero.
  EXPECT_EQ(ReadBytes(Path("p")).size(), 4 + 4 + 4 + big.size() + 1);
#endif
}

TEST_F(PrefsFile, SaveReplacesAStaleTemporaryFileAndLeavesNoneBehind) {
  // A stale 100-byte temporary file must not end up in p and must be gone after the save.
  WriteBytes(Path("p.tmp"), Bytes(100, 0xAA));
  FastPreferences store;
  store.SetString("a", "xy");
  ASSERT_TRUE(store.SaveFile(Path("p")));
  EXPECT_EQ(ReadBytes(Path("p")).size(), 13u);
  EXPECT_FALSE(std::filesystem::exists(Path("p.tmp")));
}

// Files in the test data folder, good and broken.
TEST(PrefsFileCorpus, EachFileLoadsAsFarAsItIsSound) {
  // The record a with value xy and its zero appears in three of the broken files.
  const std::string a = "a", xy = std::string("xy\0", 3);
  struct Case {
    const char* file;
    bool loaded;
    Entries entries;
  };
  // Entries are listed front first, so file records appear last to first; records read before a
  // broken one stay loaded even when LoadFile fails.
  const Case cases[] = {
      {"first_run.pref", true,
       {{"statistic:FreeCell", std::string(148, '\0')},
        {"last_game", std::string("FreeCell\0", 9)},
        {"last_time", std::string(4, '\0')}}},
      // value cut off after 3 of 10 bytes: the rest reads as zero
      {"truncated_value.pref", true, {{"b", "123" + std::string(7, '\0')}, {a, xy}}},
      {"oversized_length.pref", false, {{a, xy}}},
      {"zero_key_length.pref", false, {{a, xy}}},
      {"key_without_zero.pref", true, {{"abc", std::string("v\0", 2)}}},
  };
  for (const Case& c : cases) {
    FastPreferences store;
    EXPECT_EQ(store.LoadFile(DataFile(c.file)), c.loaded) << c.file;
    EXPECT_EQ(Contents(store), c.entries) << c.file;
  }
}

TEST(PrefsLoadBytes, BrokenRecordsEndTheLoadWithoutReadingPastTheBuffer) {
  const Bytes good = Record(std::string("g\0", 2), std::string("ok\0", 3));
  const Entries goodOnly{{"g", std::string("ok\0", 3)}};
  struct Case {
    const char* what;
    Bytes tail;
    bool loaded;
    Entries entries;
  };
  Bytes keyOnly;
  // The key length promises 4 bytes but only 2 follow and no value length; the load keeps ke with
  // an empty value and still succeeds.
  AppendField(keyOnly, 4, std::string("ke", 2));
  Bytes hugeValue;
  AppendField(hugeValue, 2, std::string("h\0", 2));
  // A sound key followed by a value length of 0xFFFFFFFF, far beyond the buffer, must fail without
  // reading past its end.
  AppendField(hugeValue, 0xFFFFFFFFu, "abc");
  // Each tail follows a good record, so every case also checks that the good record survives a
  // failed load.
  const Case cases[] = {
      {"nothing after a good record", {}, true, goodOnly},
      {"key length cut off", {5, 0}, false, goodOnly},
      {"key cut off, no value length", keyOnly, true, {{"ke", ""}, {"g", std::string("ok\0", 3)}}},
      {"value length cut off", Concat({Bytes{2, 0, 0, 0, 'v', 0}, Bytes{3, 0}}), true,
       {{"v", ""}, {"g", std::string("ok\0", 3)}}},
      {"value length beyond the whole file", hugeValue, false, goodOnly},
      {"key text empty before its zero byte", Record(std::string("\0ab", 3), "x"), false, goodOnly},
      {"key length zero", Concat({Bytes{0, 0, 0, 0}, Record("q", "")}), false, goodOnly},
  };
  for (const Case& c : cases) {
    const Bytes file = Concat({good, c.tail});
    FastPreferences store;
    EXPECT_EQ(store.LoadBytes(file.data(), file.size()), c.loaded) << c.what;
    EXPECT_EQ(Contents(store), c.entries) << c.what;
  }
  FastPreferences store;
  // A null buffer of size 0 counts as an empty file: it loads and adds nothing.
  EXPECT_TRUE(store.LoadBytes(nullptr, 0));
  EXPECT_EQ(store.Count(), 0u);
}

}  // namespace
