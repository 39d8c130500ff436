// Packages written by the builder and read back through the installer's
// reader; dvpack's commands; a self-extracting installer end to end.
#include "tools/pack/package_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <sstream>

#include "installer/package/package_reader.h"
#include "platform/os/folder_separator.h"
#include "platform/os/process.h"
#include "tests/installer/package/package_builder.h"
#include "tools/pack/dvpack_cli.h"

using namespace velva::installer::testing;
using namespace velva::pack;
namespace installer = velva::installer;

namespace {

namespace fs = std::filesystem;

// Fixed seed 42: equal n gives equal bytes, so files built from it are the same in every run.
std::string Noise(size_t n) {
  std::mt19937 rng(42);
  std::string s(n, '\0');
  for (char& c : s) c = char(rng());
  return s;
}

// A source folder with sub-folders, an empty folder, an empty file, text and noise.
void FillSource(const fs::path& src) {
  fs::create_directories(src / "sub/deeper");
  fs::create_directories(src / "empty");
  std::string text;
  for (int i = 0; i < 400; ++i) text += "Karte " + std::to_string(i % 13) + " auf Stapel\n";
  WriteFile(src / "readme.txt", text);
  WriteFile(src / "sub/noise.bin", Noise(5000));
  WriteFile(src / "sub/deeper/zero.dat", "");
  WriteFile(src / "sub/deeper/small", "ab");
  // 1'500'000'000 whole seconds after the Unix epoch, the time the entry and listing checks below
  // expect.
  auto written = std::chrono::sys_seconds(std::chrono::seconds(1'500'000'000));
  fs::last_write_time(src / "readme.txt", std::chrono::file_clock::from_sys(written));
}

// A link, which packages leave out; false where this user cannot make one
// (Windows without the right to).
bool MakeLink(const fs::path& src) {
  std::error_code error;
  // The target is relative, so it resolves from the link's own folder.
  fs::create_symlink("readme.txt", src / "link", error);
  return !error;
}

void ExpectSameTree(const fs::path& a, const fs::path& b) {
  std::vector<std::string> left, right;
  // Every entry's relative name is collected, folders included, so a missing empty folder or an
  // extra file makes the lists differ.
  for (const auto& e : fs::recursive_directory_iterator(a)) left.push_back(fs::relative(e.path(), a).string());
  for (const auto& e : fs::recursive_directory_iterator(b)) right.push_back(fs::relative(e.path(), b).string());
  std::sort(left.begin(), left.end());
  std::sort(right.begin(), right.end());
  // An ASSERT in a helper leaves only the helper; the calling test goes on.
  ASSERT_EQ(left, right);
  for (const std::string& name : left) {
    if (fs::is_regular_file(a / name)) {
      EXPECT_EQ(ReadFile(a / name), ReadFile(b / name)) << name;
      // Package times count in 100 ns steps.
      auto diff = fs::last_write_time(a / name) - fs::last_write_time(b / name);
      EXPECT_LT(std::chrono::abs(diff), std::chrono::nanoseconds(100)) << name;
    }
  }
}

// Searches the package opened last. Names use backslashes and folders end in one; returns null
// when no entry has the name.
const installer::PackageEntry* Find(const std::string& name) {
  for (const auto& e : installer::CurrentPackage().entries)
    if (e.name == name) return &e;
  return nullptr;
}

TEST(PackageWriter, RoundTripCompressesWhereItHelps) {
  TempFolder tmp;
  FillSource(tmp / "src");
  const bool link = MakeLink(tmp / "src");
  // The first round compresses; the second stores every file plainly.
  for (bool store : {false, true}) {
    std::string error;
    std::vector<std::string> skipped;
    fs::path pkg = tmp / (store ? "stored.pck" : "packed.pck");
    ASSERT_TRUE(CreatePackageFile(pkg.string(), (tmp / "src").string(), {store, {}}, skipped, error)) << error;
    // The link is reported by its full path and left out of the package.
    EXPECT_EQ(skipped, link ? std::vector<std::string>{(tmp / "src" / "link").string()} : std::vector<std::string>{});
    ASSERT_TRUE(installer::OpenPackage(pkg.string()));
    // readme.txt, empty\, sub\, sub\noise.bin, sub\deeper\, sub\deeper\zero.dat and
    // sub\deeper\small.
    ASSERT_EQ(installer::CurrentPackage().entries.size(), 7u);
    const installer::PackageEntry* text = Find("readme.txt");
    const installer::PackageEntry* noise = Find("sub\\noise.bin");
    ASSERT_TRUE(text && noise && Find("sub\\deeper\\") && Find("empty\\"));
    // Only the compressing round may shrink the repetitive text.
    EXPECT_EQ(text->storedSize < text->size, !store);
    EXPECT_EQ(noise->storedSize, noise->size) << "noise is stored plainly";
    EXPECT_EQ(Find("sub\\deeper\\small")->storedSize, 2) << "tiny files are stored plainly";
    // The expected ticks are the epoch constant plus 1'500'000'000 seconds times ticks per second.
    EXPECT_EQ(text->lastWriteTime, uint64_t(installer::kFileTimeUnixEpoch + 1'500'000'000LL * installer::kTicksPerSecond));
    fs::path out = tmp / (store ? "out_stored" : "out_packed");
    ASSERT_TRUE(installer::ExtractPackage(out.string(), ""));
    installer::ClosePackage();
    // The link is removed before comparing, since extraction does not recreate it, and is remade
    // afterwards for the next round.
    fs::remove(tmp / "src" / "link");
    ExpectSameTree(tmp / "src", out);
    if (link) MakeLink(tmp / "src");
  }
  // The same tree compresses to a smaller package than it stores.
  EXPECT_LT(fs::file_size(tmp / "packed.pck"), fs::file_size(tmp / "stored.pck"));
}

// Names that Windows would open as a device or read as a stream: the
// installer refuses the whole package for one of them, so none is made.
TEST(PackageWriter, NamesNoInstallationCanWriteGiveNoPackage) {
  // The folder separator tells Windows builds apart.
  if (velva::os::kFolderSeparator == '\\') GTEST_SKIP() << "Windows itself cannot make files of these names";
  // A reserved device name in a sub-folder, a bare device name, and a name with a colon.
  for (const char* name : {"sub/nul.txt", "CON", "a:b"}) {
    // A fresh folder for each name, so only one bad name is present at a time.
    TempFolder tmp;
    FillSource(tmp / "src");
    WriteFile(tmp / "src" / name, "x");
    std::string error;
    std::vector<std::string> skipped;
    EXPECT_FALSE(CreatePackageFile((tmp / "p.pck").string(), (tmp / "src").string(), {}, skipped, error)) << name;
    EXPECT_NE(error.find("cannot hold this name"), std::string::npos) << error;
    // A refused package leaves no partial file behind.
    EXPECT_FALSE(fs::exists(tmp / "p.pck")) << name;
  }
}

// Runs the command in-process; when output is given, it receives stdout followed by stderr.
int Dvpack(const std::vector<std::string>& args, std::string* output = nullptr) {
  std::ostringstream out, err;
  int code = RunDvpack(args, out, err);
  if (output) *output = out.str() + err.str();
  return code;
}

// An already compressed file (a package inside a package) would be decoded
// at every installation to save a few bytes: it is stored plainly.
TEST(PackageWriter, BlocksThatSaveLittleAreStoredPlainly) {
  TempFolder tmp;
  fs::create_directories(tmp / "src");
  WriteFile(tmp / "src/almost.bin", Noise(16000) + std::string(400, 'x'));  // saves about 2 %
  WriteFile(tmp / "src/half.bin", Noise(8000) + std::string(8000, 'x'));    // saves about half
  std::string error;
  std::vector<std::string> skipped;
  const fs::path pkg = tmp / "mixed.pck";
  ASSERT_TRUE(CreatePackageFile(pkg.string(), (tmp / "src").string(), {false, {}}, skipped, error)) << error;
  ASSERT_TRUE(installer::OpenPackage(pkg.string()));
  const installer::PackageEntry* almost = Find("almost.bin");
  const installer::PackageEntry* half = Find("half.bin");
  ASSERT_TRUE(almost && half);
  // A saving of about 2 % is too small, so the file keeps its full size.
  EXPECT_EQ(almost->storedSize, almost->size);
  // Half the file is one repeated byte, so it must shrink below three quarters of its size.
  EXPECT_LT(half->storedSize, half->size * 3 / 4);
  ASSERT_TRUE(installer::ExtractPackage((tmp / "out").string(), ""));
  installer::ClosePackage();
  EXPECT_EQ(ReadFile(tmp / "out/almost.bin"), ReadFile(tmp / "src/almost.bin"));
  EXPECT_EQ(ReadFile(tmp / "out/half.bin"), ReadFile(tmp / "src/half.bin"));
}

TEST(Dvpack, CreateListExtractAndUsageErrors) {
  TempFolder tmp;
  FillSource(tmp / "src");
  std::string pkg = (tmp / "p.pck").string();
  ASSERT_EQ(Dvpack({"create", pkg, (tmp / "src").string()}), 0);
  std::string listing;
  ASSERT_EQ(Dvpack({"list", pkg}, &listing), 0);
  EXPECT_NE(listing.find("sub\\deeper\\zero.dat"), std::string::npos);
  // The listing prints each entry's write time before its name.
  EXPECT_NE(listing.find("2017-07-14 02:40:00  readme.txt"), std::string::npos) << listing;
  ASSERT_EQ(Dvpack({"extract", pkg, (tmp / "out").string()}), 0);
  ExpectSameTree(tmp / "src", tmp / "out");
  std::string message;
  // A plain text file is no package: exit code 1 and a message.
  EXPECT_EQ(Dvpack({"list", (tmp / "src/readme.txt").string()}, &message), 1);
  EXPECT_NE(message.find("no package"), std::string::npos);
  // Create without a source folder, or with a missing one, fails with 1.
  EXPECT_EQ(Dvpack({"create", pkg}), 1);
  EXPECT_EQ(Dvpack({"create", pkg, (tmp / "missing").string()}), 1);
  // An unknown command and an --stub without its value are usage errors, with code 2.
  EXPECT_EQ(Dvpack({"frobnicate"}, &message), 2);
  EXPECT_NE(message.find("usage"), std::string::npos);
  EXPECT_EQ(Dvpack({"installer", "--stub"}), 2);
}

TEST(Dvpack, UninstallDataListsTheFolder) {
  TempFolder tmp;
  FillSource(tmp / "src");
  ASSERT_EQ(Dvpack({"uninstall-data", "--name", "Velvadeck", "--version", "0.15", "--mutex", "VelvaRun",
                    "--no-del-all", (tmp / "src").string()}),
            0);
  std::string text = ReadFile(tmp / "src/uninstall.dat");
  // Settings come first, then files sorted by name, then folders with sub\deeper before its parent
  // sub; every line ends in CRLF.
  EXPECT_NE(text.find("[Settings]\r\nProgName = Velvadeck\r\nVersion = 0.15\r\nNoDelAll = 1\r\n"
                      "MutexString = VelvaRun\r\nScript = 0\r\n[Files]\r\nF0001 = readme.txt\r\n"
                      "F0002 = sub\\deeper\\small\r\nF0003 = sub\\deeper\\zero.dat\r\nF0004 = sub\\noise.bin\r\n"
                      "[Dirs]\r\nD0001 = empty\r\nD0002 = sub\\deeper\r\nD0003 = sub\r\n"),
            std::string::npos)
      << text;
  ASSERT_EQ(Dvpack({"uninstall-data", "--name", "Velvadeck", "--version", "0.15", "--mutex", "VelvaRun",
                    "--no-del-all", (tmp / "src").string()}),
            0);
  // The second run finds uninstall.dat in the folder, yet must write the same text.
  EXPECT_EQ(ReadFile(tmp / "src/uninstall.dat"), text) << "a second run does not list the data file itself";
  EXPECT_EQ(Dvpack({"uninstall-data", "--name", "X", (tmp / "src").string()}), 1) << "version is required";

  // --first puts the program file first and keeps the others in their order.
  ASSERT_EQ(Dvpack({"uninstall-data", "--name", "Velvadeck", "--version", "0.15", "--first", "sub\\noise.bin",
                    (tmp / "src").string()}),
            0);
  EXPECT_NE(ReadFile(tmp / "src/uninstall.dat")
                .find("[Files]\r\nF0001 = sub\\noise.bin\r\nF0002 = readme.txt\r\nF0003 = sub\\deeper\\small\r\n"
                      "F0004 = sub\\deeper\\zero.dat\r\n[Dirs]"),
            std::string::npos)
      << ReadFile(tmp / "src/uninstall.dat");
  // --first naming a file that is not in the folder fails with 1.
  EXPECT_EQ(Dvpack({"uninstall-data", "--name", "X", "--version", "1", "--first", "missing.exe",
                    (tmp / "src").string()}),
            1);
}

// Runs program with args and returns its exit status (-1 when it did not exit).
int RunProgram(const std::vector<std::string>& argv) {
  velva::os::ProcessCommand command;
  command.arguments = argv;
  velva::os::ProcessResult result = velva::os::RunProcess(command);
  // A process that ended without exiting, for example by a signal, counts as -1.
  return result.end.exited ? result.end.exitCode : -1;
}

TEST(SelfExtractingInstaller, ReproducesThePayloadFolder) {
#ifndef INSTALL_PROGRAM
  GTEST_SKIP() << "this tree builds no install program yet (its windows are missing)";
#else
  TempFolder tmp;
  FillSource(tmp / "payload");
  std::string setup = (tmp / (velva::os::kFolderSeparator == '\\' ? "setup.exe" : "setup")).string();
  // --stub names the install program, --payload the folder appended to it, and -o the resulting
  // file.
  ASSERT_EQ(Dvpack({"installer", "--stub", INSTALL_PROGRAM, "--payload", (tmp / "payload").string(), "-o", setup}),
            0);
  if (velva::os::kFolderSeparator == '/') {  // Windows runs a file by its name, not by mode bits
    // On POSIX the result must be executable: mode 0755.
    EXPECT_EQ(fs::status(setup).permissions() & fs::perms::all,
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                  fs::perms::others_exec);
  }
  // The installer unpacks its appended payload into the named folder, which must then match the
  // payload tree.
  ASSERT_EQ(RunProgram({setup, "--extract-only", (tmp / "unpacked").string()}), 0);
  ExpectSameTree(tmp / "payload", tmp / "unpacked");
  // The build names the program in this machine's form; made absolute, it is a path Windows can start too.
  const std::string bare = fs::absolute(INSTALL_PROGRAM).string();
  // The program alone has no package appended and must exit with 1.
  EXPECT_EQ(RunProgram({bare, "--extract-only", (tmp / "bare").string()}), 1) << "no package appended";
#endif
}

}  // namespace
