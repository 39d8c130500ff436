// The delivered velvadeck-setup on a private home and system root: a silent
// installation, the installed game started from its folder for one scripted
// FreeCell move, then the installed uninstaller with /Q. Afterwards the
// sandbox is as before, apart from what the removal keeps on purpose.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/registry_store.h"
#include "setup_common/ini_file.h"
#include "tests/packaging/setup_sandbox.h"

using velva::setup::testing::ReadWholeFile;
namespace os = velva::os;
namespace fs = std::filesystem;

namespace {

using velva::testing::SetupSandbox;
using velva::testing::ShellQuoted;

// One FreeCell move (the Karo ace of column 0 onto a foundation, seed 7),
// with the game's state before and after.
constexpr char kMoveScript[] =
    "state\nframes 2\nmove 90 340\npress\nframes 1\nmove 330 80\nframes 1\nmove 430 50\n"
    "frames 1\nrelease\nframes 2\nstate\nclose\n";

std::vector<std::string> DesktopEntries(const std::string& root) {
  std::vector<std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file() && entry.path().extension() == ".desktop") entries.push_back(entry.path());
  return entries;
}

TEST(SetupCycle, SilentInstallGameMoveAndQuietRemoval) {
  SetupSandbox box;
  const auto before = box.Listing();
  ASSERT_EQ(box.Run(ShellQuoted(SETUP_PROGRAM) + " /Q"), 0) << box.output;
  const std::string install = box.InstallFolder();

  // The program files, and the data file the removal reads.
  for (const char* name : {"Velvadeck.exe", "Uninstall.exe", "licence.txt", "fonts/LiberationSans-Regular.ttf",
                           "fonts/BebasNeue-Bold.otf", "icons/velvadeck_48.png"})
    EXPECT_TRUE(fs::is_regular_file(install + name)) << name;
  velva::setup::IniFile data;
  ASSERT_TRUE(data.Load(install + "uninstall.dat"));
  EXPECT_EQ(data.ReadString("Files", "F0001"), "Velvadeck.exe");
  EXPECT_EQ(data.ReadString("Settings", "ProgDir"), install);
  EXPECT_EQ(data.ReadString("Settings", "ProgExe"), "Velvadeck.exe");

  // The menu entries: well-formed, and one of them starts the game.
  const std::vector<std::string> entries = DesktopEntries(box.Root());
  ASSERT_FALSE(entries.empty());
  int startTheGame = 0;
  for (const std::string& entry : entries) {
    EXPECT_EQ(box.Run("desktop-file-validate " + ShellQuoted(entry)), 0) << entry << "\n" << box.output;
    const std::string text = ReadWholeFile(entry);
    if (text.find(install + "Velvadeck.exe") == std::string::npos) continue;
    ++startTheGame;  // filed under games, tied to the game's windows
    EXPECT_NE(text.find("\nCategories=Game;CardGame;\n"), std::string::npos) << entry << "\n" << text;
    EXPECT_NE(text.find("\nStartupWMClass=velvadeck\n"), std::string::npos) << entry << "\n" << text;
    EXPECT_NE(text.find("\nComment=Kartenspiele: "), std::string::npos) << entry << "\n" << text;
  }
  EXPECT_EQ(startTheGame, 2) << "the desktop and the menu";
  EXPECT_TRUE(os::RegistryKeyExists(os::RegistryRoot::LocalMachine, SetupSandbox::kUninstallKey));

  // The game from its installation folder: one move, its preferences kept there.
  box.WriteFile("move.script", kMoveScript);
  ASSERT_EQ(box.Run("cd " + ShellQuoted(install) + " && ./Velvadeck.exe --headless --seed 7 --script " +
                    ShellQuoted(box.Root() + "/move.script")),
            0)
      << box.output;
  EXPECT_NE(box.output.find("\"moves\":0"), std::string::npos) << box.output;
  EXPECT_NE(box.output.find("\"moves\":1"), std::string::npos) << box.output;
  EXPECT_TRUE(fs::is_regular_file(install + "velvapyramid.pref"));
  fs::remove(box.Root() + "/move.script");

  ASSERT_EQ(box.Run(ShellQuoted(install + "Uninstall.exe") + " /Q"), 0) << box.output;
  EXPECT_FALSE(os::RegistryKeyExists(os::RegistryRoot::LocalMachine, SetupSandbox::kUninstallKey));
  EXPECT_EQ(velva::testing::SandboxDifference(before, box.Listing()), box.KeptOnPurpose());
}

}  // namespace
