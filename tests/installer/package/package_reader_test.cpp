// Package reader: directory forms, extraction order and keep list, times,
// empty entries, and every refusal of a hostile or damaged carrier.
#include "installer/package/package_reader.h"

#if !defined(_WIN32)
#include <sys/stat.h>  // mkfifo: a FIFO in place of the carrier
#endif

#include <gtest/gtest.h>

#include "installer/package/block_decoder.h"
#include "platform/os/file_info.h"
#include "platform/os/file_replacement.h"
#include "tests/installer/package/package_builder.h"
#include "tools/pack/block_encoder.h"

using namespace velva::installer;
using namespace velva::installer::testing;
namespace pack = velva::pack;

namespace {

namespace fs = std::filesystem;

// Encodes the text as one block with the packer's own encoder. The block is returned as a byte
// string, so it can be stored as entry data or as a whole directory block.
std::string Compressed(const std::string& text) {
  std::vector<uint8_t> b = pack::EncodeBlock(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  return std::string(b.begin(), b.end());
}

// Stored data is the block while the size field holds the decoded length, so the entry's two
// directory size fields differ.
RawEntry CompressedEntry(const std::string& name, const std::string& text) {
  return {name, kKindFile, Compressed(text), int32_t(text.size())};
}

// Each test gets its own temporary folder, with the carrier file and the destination inside it.
// CurrentPackage() is read even after Extract has closed the package, for its error and its
// unwritten list.
class PackageReader : public ::testing::Test {
 protected:
  // Writes carrier bytes and opens them.
  bool Open(const std::string& bytes, std::function<void()> progress = {}) {
    WriteFile(carrier_, bytes);
    return OpenPackage(carrier_.string(), std::move(progress));
  }
  // Closes the package whatever extraction returned, so each round of a looping test opens from a
  // closed state.
  bool Extract(const std::string& keep = "") {
    bool ok = ExtractPackage(dest_.string(), keep);
    ClosePackage();
    return ok;
  }

  TempFolder tmp_;
  fs::path carrier_ = tmp_ / "carrier";
  fs::path dest_ = tmp_ / "dest";
};

// The same entries are read once with the plain directory and once with it compressed. Carrier
// still writes the plain directory's size into the trailer, so both rounds must give the same
// result.
TEST_F(PackageReader, ReadsPlainAndCompressedDirectoriesBehindAPrefix) {
  std::vector<RawEntry> entries = {{"sub\\", kKindFolder, ""},
                                   CompressedEntry("sub\\a.txt", std::string(5000, 'a') + "end"),
                                   {"b.bin", kKindFile, std::string("\0\1\2", 3)}};
  // The offset 7 is the length of "PROGRAM", so the entry offsets written into the compressed
  // directory match where Carrier puts the data.
  std::string dir = Directory(entries, 7);
  for (const std::string& block : {std::string(), Compressed(dir)}) {
    ASSERT_TRUE(Open(Carrier(entries, "PROGRAM", block))) << CurrentPackage().error;
    const PackageState& st = CurrentPackage();
    ASSERT_EQ(st.entries.size(), 3u);
    EXPECT_EQ(st.firstDataOffset, 7u);
    // Total size counts decoded sizes: 5003 for a.txt plus 3 for b.bin, and nothing for the folder
    // entry.
    EXPECT_EQ(st.totalSize, 5003 + 3);
    EXPECT_EQ(st.entries[1].name, "sub\\a.txt");
    ASSERT_TRUE(Extract());
    // The backslash in the entry name becomes a path separator under the destination.
    EXPECT_EQ(ReadFile(dest_ / "sub/a.txt"), std::string(5000, 'a') + "end");
    EXPECT_EQ(ReadFile(dest_ / "b.bin"), std::string("\0\1\2", 3));
    // Emptied so the second round extracts into a fresh destination.
    fs::remove_all(dest_);
  }
}

TEST_F(PackageReader, CreatesFoldersAndEmptyFilesWithTheirTimes) {
  RawEntry empty{"deep\\er\\zero.txt", kKindFile, ""};
  // 1234567 ticks read back below as 123456700 ns, which makes each tick 100 ns.
  empty.lastWrite = kFileTimeUnixEpoch + 86400LL * kTicksPerSecond + 1234567;  // 1970-01-02 + 0.1234567 s
  empty.creation = kFileTimeUnixEpoch + 3600LL * kTicksPerSecond;                // 1970-01-01 01:00
  int calls = 0;
  // Of the three entries only x.txt has data, and the progress callback is expected exactly once.
  ASSERT_TRUE(Open(Carrier({{"folder", kKindFolder, ""}, empty, {"x.txt", kKindFile, "data"}}), [&] { ++calls; }));
  ASSERT_TRUE(Extract());
  EXPECT_TRUE(fs::is_directory(dest_ / "folder"));
  EXPECT_EQ(fs::file_size(dest_ / "deep/er/zero.txt"), 0u);
  EXPECT_EQ(calls, 1) << "no progress call for empty files";
  velva::os::FileInfo info;
  ASSERT_TRUE(velva::os::GetFileInfo((dest_ / "deep/er/zero.txt").string(), info));
  EXPECT_EQ(info.lastWrite.seconds, 86400);
  EXPECT_EQ(info.lastWrite.nanoseconds, 123456700u);
  // Where the file system keeps a settable creation time, the package's is
  // taken (Wine keeps none on a Linux file system and reports the last write).
  if (velva::os::kCreationTimeSettable) {
    ASSERT_TRUE(info.creation.has_value());
    // Either the package's creation time of 3600 s is kept, or the file system reports the last
    // write time in its place.
    EXPECT_TRUE(info.creation->seconds == 3600 || *info.creation == info.lastWrite) << info.creation->seconds;
  }
  ASSERT_TRUE(velva::os::GetFileInfo((dest_ / "x.txt").string(), info));
  // RawEntry's default last write is 1'000'000'000 s after the Unix epoch.
  EXPECT_EQ(info.lastWrite.seconds, 1'000'000'000);
}

// An existing x.pref is kept only when the list names "pref" in a field that counts and the file
// is not empty. Case matters, so "PREF|" does not keep it.
TEST_F(PackageReader, KeepListProtectsExistingNonEmptyFiles) {
  struct Case {
    std::string keep;
    std::string existing;  // content of x.pref before extraction
    bool kept;
  };
  const Case cases[] = {
      {"pref|", "old", true},  {"pref|", "", false},   {"pref", "old", true}, {"a|pref", "old", false},
      {"PREF|", "old", false}, {"a|pref|", "old", true}, {"", "old", false},
  };
  for (const Case& c : cases) {
    fs::remove_all(dest_);
    fs::create_directories(dest_);
    WriteFile(dest_ / "x.pref", c.existing);
    ASSERT_TRUE(Open(Carrier({CompressedEntry("x.pref", "new new new new"), CompressedEntry("y.txt", "after it")})));
    // Keeping a file makes Extract return false, yet extraction still goes on to y.txt.
    EXPECT_EQ(Extract(c.keep), !c.kept) << "keep list '" << c.keep << "'";
    EXPECT_EQ(ReadFile(dest_ / "x.pref"), c.kept ? c.existing : "new new new new") << c.keep;
    // y.txt is read from its own offset, which shows the kept entry's bytes were still stepped
    // over.
    EXPECT_EQ(ReadFile(dest_ / "y.txt"), "after it") << "data of a kept file is consumed; " << c.keep;
  }
}

// The result of Extract is not checked here. Only the old content matters, since an empty entry
// could otherwise truncate the file.
TEST_F(PackageReader, AKeptFileIsNotTruncatedByAnEmptyEntry) {
  fs::create_directories(dest_);
  WriteFile(dest_ / "x.pref", "old");
  ASSERT_TRUE(Open(Carrier({{"x.pref", kKindFile, ""}})));
  Extract("pref|");
  EXPECT_EQ(ReadFile(dest_ / "x.pref"), "old");
}

// Three inputs hold no package: an empty file, bytes with no trailer, and a carrier cut short with
// a wrong magic "Pakc". Each opens as false with no error, and extracting then succeeds while
// writing nothing.
TEST_F(PackageReader, CarrierWithoutPackageIsEmptyAndSilent) {
  for (const std::string& bytes : {std::string(), std::string("MZ just a program, no package here...."),
                                   Carrier({{"a.txt", kKindFile, "x"}}).substr(0, 40) + "Pakc"}) {
    EXPECT_FALSE(Open(bytes));
    EXPECT_TRUE(CurrentPackage().entries.empty());
    EXPECT_TRUE(CurrentPackage().error.empty());
    EXPECT_TRUE(Extract());
    EXPECT_FALSE(fs::exists(dest_ / "a.txt"));
  }
  EXPECT_FALSE(OpenPackage((tmp_ / "missing").string()));
#if defined(_WIN32)
  // Windows has no FIFO in a folder (its pipes live in their own name space):
  // a folder stands for the carrier that is no regular file.
  fs::create_directory(tmp_ / "fifo");
#else
  // A FIFO with no writer would block an open for reading, so the carrier check must not open it
  // as a file.
  ASSERT_EQ(mkfifo((tmp_ / "fifo").c_str(), 0600), 0);
#endif
  EXPECT_FALSE(OpenPackage((tmp_ / "fifo").string())) << "no regular file is a carrier, and it must not block";
}

// One bad name refuses the whole package, so even the harmless ok.txt before it is never written.
TEST_F(PackageReader, RefusesEntryNamesThatLeaveTheDestinationOrNameADevice) {
  const char* names[] = {"..\\evil.txt", "a\\..\\..\\evil.txt", "a/../../evil.txt", "\\evil.txt",
                         "/tmp/evil.txt", "C:\\evil.txt", "c:evil.txt", "a\\\\b.txt", ".\\..", "",
                         "nul.txt", "sub\\COM1", "con"};  // devices on Windows
  for (const char* name : names) {
    EXPECT_FALSE(Open(Carrier({{"ok.txt", kKindFile, "fine"}, {name, kKindFile, "evil"}}))) << name;
    EXPECT_NE(CurrentPackage().error.find("entry name"), std::string::npos) << name;
    EXPECT_TRUE(Extract());
    EXPECT_FALSE(fs::exists(dest_ / "ok.txt")) << "nothing of a refused package is written: " << name;
  }
  // Checks that no name escaped the destination into its parent folder.
  EXPECT_FALSE(fs::exists(tmp_ / "evil.txt"));
}

// A carrier of two data bytes and the given plain directory.
std::string WithDirectory(const std::string& dir) {
  // Two data bytes at offset 0, so the trailer's first data offset is 2. Equal plain and stored
  // sizes mark the directory as stored plainly.
  std::string out = "XY" + dir;
  AppendLe32(out, uint32_t(dir.size()));
  AppendLe32(out, uint32_t(dir.size()));
  AppendLe32(out, 2);
  return out + "Pack";
}

// Carrier bytes with one little-endian field overwritten.
std::string Patched(std::string bytes, size_t at, uint32_t value) {
  // Writes the value little endian over bytes at..at+3; the caller keeps at+4 within the string.
  for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = char(value >> (8 * i));
  return bytes;
}

// The trailer holds the plain directory size at t, the stored size at t+4 and the first data
// offset at t+8. The directory begins with the entry count at dirStart.
TEST_F(PackageReader, RefusesSizesAndOffsetsBeyondTheCarrier) {
  std::vector<RawEntry> entries = {{"a.txt", kKindFile, "hello"}, {"b.txt", kKindFile, "world"}};
  std::string good = Carrier(entries, "XY");
  size_t t = good.size() - kTrailerSize;
  size_t dirStart = t - Directory(entries, 2).size();
  // After the name come fixed fields: kind at +0, size at +4 and stored size at +8. The cases
  // patch those fields.
  size_t firstFixed = dirStart + 4 + 6;  // behind count and "a.txt\0"
  struct Case {
    const char* what;
    std::string bytes;
  };
  // "compressed directory that is no block" sets the plain size to 100 against the real stored
  // size. The stored plain bytes are then taken as a compressed block and cannot decode.
  const Case cases[] = {
      {"stored directory size past the start", Patched(good, t + 4, uint32_t(good.size()))},
      {"directory sizes 0", Patched(Patched(good, t, 0), t + 4, 0)},
      {"first data offset past the directory", Patched(good, t + 8, uint32_t(dirStart + 1))},
      {"entry count beyond the directory", Patched(good, dirStart, 1000)},
      {"negative entry count", Patched(good, dirStart, 0xFFFFFFFF)},
      {"stored size beyond the data", Patched(good, firstFixed + 8, 0x7FFFFFF0)},
      {"negative size", Patched(good, firstFixed + 4, 0x80000000)},
      {"huge decoded directory", Patched(Patched(good, t, 0x7FFFFFFF), t + 4, 20)},
      {"compressed directory that is no block", Patched(good, t, 100)},
      {"name without its terminating zero", WithDirectory(std::string("\1\0\0\0abc", 7))},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(Open(c.bytes)) << c.what;
    EXPECT_FALSE(CurrentPackage().error.empty()) << c.what;
    // A refused carrier leaves no entries behind, not only an error text.
    EXPECT_TRUE(CurrentPackage().entries.empty()) << c.what;
  }
  // The unpatched bytes open, so each refusal above comes from its one patched field.
  EXPECT_TRUE(Open(good)) << "the unpatched carrier is fine";
}

TEST_F(PackageReader, DamagedDataStopsWithoutLeavingPartialFiles) {
  std::string second = Compressed(std::string(3000, 'q') + "tail");
  // The flipped byte lies near the block's end, past most of the data, so the damage is found only
  // late in decoding.
  second[second.size() - 3] ^= 0x10;  // flips a bit of the stream: checksum no longer matches
  ASSERT_TRUE(Open(Carrier({{"first.txt", kKindFile, "intact"},
                            {"second.txt", kKindFile, second, 3004},
                            {"third.txt", kKindFile, "never reached"}})));
  EXPECT_FALSE(Extract());
  EXPECT_NE(CurrentPackage().error.find("damaged"), std::string::npos);
  EXPECT_EQ(ReadFile(dest_ / "first.txt"), "intact");
  EXPECT_FALSE(fs::exists(dest_ / "third.txt"));
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dest_)) names.push_back(e.path().filename().string());
  // Listing the whole destination shows that no temporary file is left behind for second.txt.
  EXPECT_EQ(names, std::vector<std::string>{"first.txt"}) << "no temporary or partial file stays behind";
}

TEST_F(PackageReader, BlockOfAnotherSizeThanItsEntryIsDamage) {
  RawEntry e = CompressedEntry("b.txt", "abcabcabcabc");
  e.size = 11;
  ASSERT_TRUE(Open(Carrier({e})));
  EXPECT_FALSE(Extract());
  EXPECT_FALSE(fs::exists(dest_ / "b.txt"));
}

// sub links to an outside folder and file.txt links to an outside file. Extraction must replace
// the file link with a regular file and refuse to write through the folder link.
TEST_F(PackageReader, NeverFollowsLinksPlantedInTheDestination) {
#if defined(_WIN32)
  GTEST_SKIP() << "mingw's std::filesystem makes no links; the Windows folder handles' refusal of "
                  "links is tested in tests/platform/os/windows";
#endif
  fs::create_directories(dest_);
  fs::create_directories(tmp_ / "outside");
  WriteFile(tmp_ / "outside/target.txt", "precious");
  fs::create_directory_symlink(tmp_ / "outside", dest_ / "sub");
  fs::create_symlink(tmp_ / "outside/target.txt", dest_ / "file.txt");
  ASSERT_TRUE(Open(Carrier({{"file.txt", kKindFile, "replaced"}, {"sub\\new.txt", kKindFile, "x"}})));
  Extract();
  EXPECT_EQ(ReadFile(tmp_ / "outside/target.txt"), "precious");
  EXPECT_FALSE(fs::exists(tmp_ / "outside/new.txt"));
  EXPECT_FALSE(fs::is_symlink(dest_ / "file.txt"));
  EXPECT_EQ(ReadFile(dest_ / "file.txt"), "replaced");
  // The entry under the linked folder is reported as unwritten rather than failing the whole
  // extraction.
  EXPECT_EQ(CurrentPackage().unwritten, std::vector<std::string>{"sub\\new.txt"});
}

// Whether a file becomes executable follows its first bytes: the ELF magic and a "#!" line make
// one, plain text does not.
TEST_F(PackageReader, ProgramsBecomeExecutable) {
#if defined(_WIN32)
  GTEST_SKIP() << "Windows files have no executable mode: a program is one by its name";
#endif
  ASSERT_TRUE(Open(Carrier({{"prog", kKindFile, "\x7f" "ELF rest"}, {"run.sh", kKindFile, "#!/bin/sh\n"},
                            {"doc.txt", kKindFile, "text"}})));
  ASSERT_TRUE(Extract());
  auto executable = [&](const char* name) {
    return (fs::status(dest_ / name).permissions() & fs::perms::owner_exec) != fs::perms::none;
  };
  EXPECT_TRUE(executable("prog"));
  EXPECT_TRUE(executable("run.sh"));
  EXPECT_FALSE(executable("doc.txt"));
}

TEST_F(PackageReader, UnwritableTargetIsSkippedAndExtractionGoesOn) {
  // A folder in the file's place makes the write fail whatever the rights.
  fs::create_directories(dest_ / "blocked.txt");  // a folder where the file should go
  int retries = 0;
  ASSERT_TRUE(Open(Carrier({{"blocked.txt", kKindFile, "x"}, {"next.txt", kKindFile, "y"}})));
  // The callback always returns true, yet the write fails again after it. It is reset after
  // Extract because the shared state would otherwise keep a lambda that refers to this test's
  // local.
  CurrentPackage().retryAfterLogin = [&] { return ++retries > 0; };
  EXPECT_TRUE(Extract());
  CurrentPackage().retryAfterLogin = nullptr;
  EXPECT_EQ(retries, 1);
  EXPECT_EQ(ReadFile(dest_ / "next.txt"), "y");
  // The blocked entry is listed as unwritten while Extract still returns true.
  EXPECT_EQ(CurrentPackage().unwritten, std::vector<std::string>{"blocked.txt"});
}

// Times near the top of the 64-bit range (a package found by fuzzing) are
// converted without overflow; the file system clamps what it cannot hold.
TEST_F(PackageReader, LastWriteTimesOfEveryValueAreTaken) {
  // A 78-byte carrier with one entry named "..uu". That name begins with two dots but is no ".."
  // part, so it is accepted.
  std::string bytes = ReadFile(std::string(VELVA_TEST_DATA_DIR) + "/package/carriers/last_write_near_top.pck");
  ASSERT_EQ(bytes.size(), 78u);
  ASSERT_TRUE(Open(bytes)) << CurrentPackage().error;
  ASSERT_EQ(CurrentPackage().entries.size(), 1u);
  EXPECT_GE(CurrentPackage().entries[0].lastWriteTime, uint64_t(1) << 63);
  EXPECT_TRUE(Extract());
  velva::os::FileInfo info;
  ASSERT_TRUE(velva::os::GetFileInfo((dest_ / "..uu").string(), info));
  EXPECT_GT(info.lastWrite.seconds, int64_t(4'000'000'000)) << "clamped to the file system's last time";

  // 0 ticks lies before the Unix epoch and must read back as negative seconds; UINT64_MAX must not
  // wrap to a negative time.
  for (uint64_t ticks : {uint64_t(0), UINT64_MAX}) {
    RawEntry e{"t.txt", kKindFile, "t"};
    e.lastWrite = ticks;
    ASSERT_TRUE(Open(Carrier({e})));
    EXPECT_TRUE(Extract()) << ticks;
    ASSERT_TRUE(velva::os::GetFileInfo((dest_ / "t.txt").string(), info));
    EXPECT_EQ(info.lastWrite.seconds < 0, ticks == 0) << ticks;
  }
}

}  // namespace
