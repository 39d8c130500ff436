// The built velvadeck-setup: what it carries, unpacked by itself and by
// dvpack, and the program folder it would install.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "installer/config/installer_texts.h"
#include "installer/wizard/rich_text.h"
#include "setup_common/ini_file.h"
#include "tests/setup_common/test_environment.h"
#include "tests/support/shell_command.h"

namespace fs = std::filesystem;
using velva::setup::testing::TestEnvironment;
using velva::testing::RunShell;
using velva::testing::ShellOutput;
using velva::testing::ShellQuoted;

namespace {

const std::string kPackaging = PACKAGING_DIR "/";

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Which names `dvpack list` showed and whether each is a folder, plus the byte total. totalBytes
// stays -1 when no total line was printed.
struct Listing {
  std::map<std::string, bool> entries;  // name -> is a folder
  long long totalBytes = -1;
};

// The entries `dvpack list` prints for a package (or a setup program).
Listing List(const std::string& package) {
  // EXPECT rather than ASSERT, because gtest's fatal assertions only work in functions that return
  // void.
  const ShellOutput out = RunShell(ShellQuoted(DVPACK_PROGRAM) + " list " + ShellQuoted(package));
  EXPECT_EQ(out.status, 0) << out.text;
  // An entry line is "file" or "dir " (with its trailing space), two numbers, two more fields, two
  // spaces, then the name, which may contain spaces. For example, "dir      0    0  a b  fonts\"
  // gives the kind "dir " and the name "fonts\".
  static const std::regex entry(R"(^(file|dir ) +\d+ +\d+  \S+ \S+  (.+)$)");
  static const std::regex total(R"(^\d+ entries, (\d+) bytes$)");
  Listing listing;
  std::istringstream lines(out.text);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    // The total line never matches the entry pattern, so it is read here and then skipped by the
    // continue below.
    if (std::regex_match(line, m, total)) listing.totalBytes = std::stoll(m[1]);
    if (!std::regex_match(line, m, entry)) continue;
    std::string name = m[2];
    const bool folder = m[1] == "dir ";
    // The trailing backslash is dropped so "fonts\" is stored as "fonts", matching the expected
    // names. Paths inside keep their backslashes, as in "fonts\DejaVuSans.ttf".
    if (folder && !name.empty() && name.back() == '\\') name.pop_back();  // folders end in a backslash
    listing.entries[name] = folder;
  }
  return listing;
}

std::set<std::string> Names(const Listing& listing) {
  std::set<std::string> names;
  for (const auto& [name, folder] : listing.entries) names.insert(name);
  return names;
}

// The suite unpacks once, and its tests share these statics. setup_ holds what the setup program
// carries; program_ holds what setup.pck would install.
class VelvadeckSetup : public ::testing::Test {
 protected:
  // The setup program unpacks its setup folder itself; dvpack unpacks setup.pck.
  static void SetUpTestSuite() {
    env_ = std::make_unique<TestEnvironment>();
    setup_ = env_->Root() + "/setup";
    program_ = env_->Root() + "/program";
    // This order is required: dvpack reads setup.pck from the folder that the setup program has
    // just unpacked.
    const ShellOutput unpacked = RunShell(ShellQuoted(SETUP_PROGRAM) + " --extract-only " + ShellQuoted(setup_));
    ASSERT_EQ(unpacked.status, 0) << unpacked.text;
    const ShellOutput extracted =
        RunShell(ShellQuoted(DVPACK_PROGRAM) + " extract " + ShellQuoted(setup_ + "/setup.pck") + " " + ShellQuoted(program_));
    ASSERT_EQ(extracted.status, 0) << extracted.text;
  }
  // Resetting the environment ends the sandbox that both unpacked folders live in.
  static void TearDownTestSuite() { env_.reset(); }

  static std::unique_ptr<TestEnvironment> env_;
  static std::string setup_, program_;
};

std::unique_ptr<TestEnvironment> VelvadeckSetup::env_;
std::string VelvadeckSetup::setup_, VelvadeckSetup::program_;

TEST_F(VelvadeckSetup, SetupFolderHoldsTheDeliveredFiles) {
  const std::set<std::string> expected = {
      "setup.ini",  "deutsch.lng", "side.bmp",  "header.ico", "licence.txt",
      "readme.txt", "setup.pck",   "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"};
  EXPECT_EQ(Names(List(SETUP_PROGRAM)), expected) << "flat: the setup folder's clean-up keeps sub-folders";
  // Only these files are compared byte for byte with the committed copies. The package and the
  // fonts are not.
  for (const char* name : {"setup.ini", "deutsch.lng", "side.bmp", "header.ico", "readme.txt"})
    EXPECT_EQ(ReadFile(setup_ + "/" + name), ReadFile(kPackaging + name)) << name;
}

TEST_F(VelvadeckSetup, UnpackedSetupFolderShowsTheDeliveredConfiguration) {
  const ShellOutput out = RunShell(ShellQuoted(SETUP_PROGRAM) + " --show-config " + ShellQuoted(setup_));
  ASSERT_EQ(out.status, 0) << out.text;
  std::vector<std::string> lines = {"Titel = Velvadeck", "Version = 0.15", "ProgExe = Velvadeck.exe",
                                    "File = deutsch.lng", "Bitmap = side.bmp"};
  // Every text as the language file words it (the report shows line breaks as "\n").
  velva::setup::IniFile lng;
  ASSERT_TRUE(lng.Load(setup_ + "/deutsch.lng"));
  // Slots run from 1 to kInstallerTextCount. A key the language file lacks reads as "(missing)",
  // so the expected line can then not be found in the report.
  for (int slot = 1; slot <= velva::installer::kInstallerTextCount; ++slot) {
    const velva::installer::InstallerTextSource key = velva::installer::InstallerTextKey(slot);
    std::string value = lng.ReadString(key.group, key.key, "(missing)");
    // In slots 13 and 30, each "|" becomes a backslash followed by n, the two characters the
    // report prints. For example, "a|b" becomes "a\nb" with a literal backslash.
    if (slot == 13 || slot == 30) value = std::regex_replace(value, std::regex("\\|"), "\\n");
    lines.push_back(std::to_string(slot) + " " + key.group + "/" + key.key + " = " + value);
  }
  for (const std::string& line : lines)
    EXPECT_NE(out.text.find("\n" + line + "\n"), std::string::npos) << line << "\nin:\n" << out.text;
}

TEST_F(VelvadeckSetup, ProgramPackageHoldsGameUninstallerFontsIconsAndLicence) {
  const Listing listing = List(setup_ + "/setup.pck");
  std::set<std::string> expected = {
      "Velvadeck.exe", "Velvadeck.png", "Uninstall.exe", "uninstall.dat", "licence.txt", "fonts", "icons"};
  for (const char* font : {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf",
                           "LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf",
                           "BebasNeue-Bold.otf", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf",
                           "LICENSE-Liberation.txt", "LICENSE-BebasNeue.txt", "LICENSE-DejaVu.txt"})
    expected.insert(std::string("fonts\\") + font);
  for (int size : {48, 64, 128, 256}) expected.insert("icons\\velvadeck_" + std::to_string(size) + ".png");
  EXPECT_EQ(Names(listing), expected);
  EXPECT_TRUE(listing.entries.at("fonts"));
  EXPECT_FALSE(listing.entries.at("Velvadeck.exe"));
}

TEST_F(VelvadeckSetup, UninstallDataNamesTheProgramFirstAndEveryInstalledFile) {
  velva::setup::IniFile data;
  ASSERT_TRUE(data.Load(program_ + "/uninstall.dat"));
  EXPECT_EQ(data.ReadString("Settings", "ProgName"), "Velvadeck");
  EXPECT_EQ(data.ReadString("Settings", "Version"), "0.15");
  // The "-" defaults tell a missing key apart from an empty or zero value. MutexString, for
  // example, must be present and empty.
  EXPECT_EQ(data.ReadString("Settings", "NoDelAll", "-"), "0");
  EXPECT_EQ(data.ReadString("Settings", "MutexString", "-"), "");
  EXPECT_EQ(data.ReadString("Settings", "Script", "-"), "0");
  const std::vector<std::string> keys = data.Keys("Files");
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys.front(), "F0001");
  EXPECT_EQ(data.ReadString("Files", "F0001"), "Velvadeck.exe");
  std::set<std::string> files, dirs;
  for (const std::string& key : keys) files.insert(data.ReadString("Files", key));
  for (const std::string& key : data.Keys("Dirs")) dirs.insert(data.ReadString("Dirs", key));
  // Duplicate file names collapse in the set. Equal sizes therefore mean that no file is listed
  // twice under Files.
  EXPECT_EQ(files.size(), keys.size()) << "each file once";
  std::set<std::string> packedFiles, packedDirs;
  for (const auto& [name, folder] : List(setup_ + "/setup.pck").entries)
    if (name != "uninstall.dat") (folder ? packedDirs : packedFiles).insert(name);
  EXPECT_EQ(files, packedFiles);
  EXPECT_EQ(dirs, packedDirs);
}

TEST_F(VelvadeckSetup, ShippedProgramsAreStrippedAndTheGameRuns) {
  for (const char* name : {"Velvadeck.exe", "Uninstall.exe"}) {
    const std::string bytes = ReadFile(program_ + "/" + name);
    // The literal is split because "\x7fELF" would run E and F into the hex escape.
    EXPECT_EQ(bytes.substr(0, 4), "\x7f" "ELF") << name;
    // Neither a symbol-table section name nor a debug-info section name may appear anywhere in the
    // bytes.
    EXPECT_EQ(bytes.find(".symtab"), std::string::npos) << name;
    EXPECT_EQ(bytes.find(".debug_info"), std::string::npos) << name;
  }
  const fs::path shot = fs::path(env_->Root()) / "shot.png";
  // The game runs headless with its working folder set to the sandbox root.
  const ShellOutput run = RunShell("cd " + ShellQuoted(env_->Root()) + " && " + ShellQuoted(program_ + "/Velvadeck.exe") +
                         " --headless --seed 7 --screenshot " + ShellQuoted(shot.string()));
  EXPECT_EQ(run.status, 0) << run.text;
  // A missing screenshot counts as 0 bytes, so the check fails instead of file_size throwing.
  EXPECT_GT(fs::exists(shot) ? fs::file_size(shot) : 0, 1000u);
}

TEST_F(VelvadeckSetup, StatedDiskSpaceCoversTheInstalledFiles) {
  velva::setup::IniFile ini;
  ASSERT_TRUE(ini.Load(setup_ + "/setup.ini"));
  std::smatch m;
  const std::string stated = ini.ReadString("Info", "PrgSize");
  ASSERT_TRUE(std::regex_match(stated, m, std::regex(R"((\d+) MB)"))) << stated;
  // A value of "3 MB" gives 3 * 1024 * 1024 = 3145728 bytes. If installed is 2000000, then 2 MB
  // and 3 MB pass, while 4 MB (4194304) fails the upper bound below.
  const long long statedBytes = std::stoll(m[1]) * 1024 * 1024;
  const long long installed = List(setup_ + "/setup.pck").totalBytes;
  // This also catches the -1 that List leaves when dvpack printed no total.
  ASSERT_GT(installed, 0);
  EXPECT_GE(statedBytes, installed) << "the wizard must not promise less than it writes";
  EXPECT_LT(statedBytes, 2 * installed) << "nor ask for twice as much";
}

TEST_F(VelvadeckSetup, LicenceCoversTheProgramAndEveryFont) {
  // Both licence copies are checked: the one in the setup folder and the one the program folder
  // receives.
  for (const std::string& path : {setup_ + "/licence.txt", program_ + "/licence.txt"}) {
    SCOPED_TRACE(path);
    const velva::installer::RichDocument licence = velva::installer::LoadRichTextFile(path);
    ASSERT_TRUE(velva::installer::HasVisibleText(licence)) << licence.error;
    std::string text;
    for (const auto& paragraph : licence.paragraphs)
      for (const auto& run : paragraph.runs) text += run.text + "\n";
    for (const char* part : {"MIT License", "Copyright (c) 2007 Drovanix Spielesoftware",
                             "Red Hat, Inc. with Reserved Font Name Liberation", "Ryoichi Tsunekawa",
                             "Bitstream, Inc.", "SIL OPEN FONT LICENSE Version 1.1"})
      EXPECT_NE(text.find(part), std::string::npos) << part;
    // EF BF BD is U+FFFD in UTF-8, the replacement character a reader puts where bytes were not
    // valid text.
    EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos) << "read as UTF-8 throughout";
  }
}

}  // namespace

// A player's desktop has none of the build's packages: the setup program and
// the two installed programs load only libraries a Debian desktop brings.
TEST(ShippedPrograms, NeedOnlyLibrariesOfADesktop) {
  // Each entry is a name prefix checked with rfind(prefix, 0) == 0. "libstdc++.so.6", for example,
  // matches "libstdc++.so.".
  const std::vector<std::string> allowed = {
      "libc.so.", "libm.so.", "libgcc_s.so.", "libstdc++.so.", "libX11.so.", "libXext.so.", "libXft.so.",
      "libXrender.so.", "libXinerama.so.", "libXfixes.so.", "libXcursor.so.", "libfontconfig.so.",
      "libfreetype.so.", "libz.so.", "libpng16.so.", "libpam.so.", "ld-linux"};  // the loader comes with libc
  const std::string stage = std::string(SETUP_PROGRAM) + "-stage/program/";
  for (const std::string& program : {std::string(SETUP_PROGRAM), stage + "Velvadeck.exe", stage + "Uninstall.exe"}) {
    const ShellOutput out = RunShell("readelf -d " + ShellQuoted(program));
    ASSERT_EQ(out.status, 0) << program << "\n" << out.text;
    // This captures the name between the brackets of readelf's "(NEEDED) Shared library:
    // [libc.so.6]" lines.
    static const std::regex needed(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])");
    int count = 0;
    for (std::sregex_iterator it(out.text.begin(), out.text.end(), needed), end; it != end; ++it, ++count) {
      const std::string library = (*it)[1];
      const bool known = std::any_of(allowed.begin(), allowed.end(),
                                     [&](const std::string& prefix) { return library.rfind(prefix, 0) == 0; });
      EXPECT_TRUE(known) << program << " needs " << library;
    }
    // Zero NEEDED lines means readelf printed no dynamic dependencies, and that is treated as a
    // failure.
    EXPECT_GT(count, 0) << program << ": no dynamic section read";
  }
}
