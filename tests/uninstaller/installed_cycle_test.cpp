// install /Q of a package with every kind of action, then the installed
// uninstaller with /Q: afterwards the sandbox is as before, apart from what
// the removal keeps on purpose. Also the cycles that go wrong on the way: a
// full disk, a removal that must refuse something, a killed upgrade.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/os/replacement_leftovers.h"
#include "platform/os/user_rights.h"
#include "tests/uninstaller/installed_cycle.h"

namespace fs = std::filesystem;
using velva::testing::InstalledCycle;
using velva::testing::RunShell;

namespace {

TEST(InstalledCycle, QuietInstallThenQuietRemoval) {
  InstalledCycle cycle;
  const std::string setup = cycle.BuildSetupProgram(INSTALL_PROGRAM, UNINSTALL_PROGRAM);
  ASSERT_FALSE(setup.empty()) << cycle.error;
  cycle.RememberSandbox();
  ASSERT_TRUE(cycle.InstallQuietly(setup)) << cycle.error;
  ASSERT_EQ(cycle.Run("'" + cycle.InstallFolder() + "Uninstall.exe' /Q"), 0) << cycle.error;
  EXPECT_EQ(cycle.error, "");
  cycle.ExpectAsBefore();
}

// A tmpfs of its own for the installation folder's parent; unmounted again.
// Room for the program files with their unstripped programs (about 17 MB);
// the package's script fills the rest.
class SmallDisk {
 public:
  explicit SmallDisk(const std::string& folder) : folder_(folder) {
    fs::create_directories(folder);
    mounted_ = RunShell("mount -t tmpfs -o size=48m tmpfs '" + folder + "' 2>&1").status == 0;
  }
  ~SmallDisk() {
    if (mounted_) RunShell("umount '" + folder_ + "'");
  }
  bool Mounted() const { return mounted_; }

 private:
  std::string folder_;
  bool mounted_ = false;
};

// The disk fills up after the program files (a component task of the
// package writes until nothing is left), so "uninstall.dat" cannot take the
// installer's groups: the installation is reported and taken back whole.
TEST(InstalledCycle, AFullDiskAtUninstallDataTakesTheInstallationBack) {
  if (!velva::os::EffectiveUserIsRoot()) GTEST_SKIP() << "mounting a small file system needs root";
  InstalledCycle cycle;
  const std::string company = cycle.InstallFolder().substr(0, cycle.InstallFolder().size() - 10);  // "Velvadeck/"
  const std::string setup = cycle.BuildSetupProgram(
      INSTALL_PROGRAM, UNINSTALL_PROGRAM,
      {{"fill.sh", "#!/bin/sh\ncat /dev/zero > \"$InstallDir../filler\" 2>/dev/null\nexit 0\n"}},
      {"9|%ProgDir%|fill.sh|0"});
  ASSERT_FALSE(setup.empty()) << cycle.error;
  SmallDisk disk(company);
  if (!disk.Mounted()) GTEST_SKIP() << "tmpfs cannot be mounted here";
  cycle.RememberSandbox();

  EXPECT_EQ(cycle.Run("'" + setup + "' /Q"), 1);
  EXPECT_NE(cycle.error.find("could not write " + cycle.InstallFolder() + "uninstall.dat"), std::string::npos)
      << cycle.error;
  EXPECT_FALSE(fs::exists(cycle.InstallFolder())) << "nothing of the installation stays";
  fs::remove(company + "filler");
  cycle.ExpectAsBefore("+ home/.local/share/mime/application\n", false);
}

// A copy into an absolute folder outside the installation's folders is
// installed, but its removal is refused: the rest goes, and the run says
// what stayed with exit code 1.
TEST(InstalledCycle, ARefusedItemMakesTheQuietRemovalIncomplete) {
  InstalledCycle cycle;
  const std::string elsewhere = cycle.Root() + "/elsewhere/";
  const std::string setup =
      cycle.BuildSetupProgram(INSTALL_PROGRAM, UNINSTALL_PROGRAM, {}, {"5|stray.dat|extra.dat|" + elsewhere});
  ASSERT_FALSE(setup.empty()) << cycle.error;
  cycle.RememberSandbox();
  ASSERT_EQ(cycle.Run("'" + setup + "' /Q"), 0) << cycle.error;
  ASSERT_TRUE(fs::exists(elsewhere + "stray.dat"));

  EXPECT_EQ(cycle.Run("'" + cycle.InstallFolder() + "Uninstall.exe' /Q"), 1);
  EXPECT_NE(cycle.error.find("not removed (failed a safety check): copied file: " + elsewhere + "stray.dat"),
            std::string::npos)
      << cycle.error;
  EXPECT_NE(cycle.error.find("the removal is incomplete"), std::string::npos) << cycle.error;
  cycle.ExpectAsBefore("+ elsewhere\n+ elsewhere/stray.dat\n");
}

bool IsLeftover(const std::string& name) {
  std::string original;
  return velva::os::IsReplacementPartName(name) || velva::os::IsAsideName(name, original);
}

std::vector<std::string> LeftoversIn(const std::string& folder) {
  std::vector<std::string> found;
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (IsLeftover(it->path().filename().string())) found.push_back(it->path().string());
  return found;
}

// An upgrade killed after its program files (a component task of the
// package sends SIGKILL to the installer) leaves the replaced files' copies
// set aside; a write cut short leaves a ".part" file. The next installation
// clears them, and the removal afterwards leaves nothing.
TEST(InstalledCycle, AKilledUpgradeLeavesNothingOnceInstalledAgain) {
  InstalledCycle cycle;
  const std::string marker = cycle.Root() + "/kill-the-installer";
  const std::string setup = cycle.BuildSetupProgram(
      INSTALL_PROGRAM, UNINSTALL_PROGRAM,
      {{"killer.sh", "#!/bin/sh\n[ -e '" + marker + "' ] && kill -KILL $PPID\nexit 0\n"}},
      {"9|%ProgDir%|killer.sh|0"});
  ASSERT_FALSE(setup.empty()) << cycle.error;
  cycle.RememberSandbox();
  const std::string temporary = cycle.Root() + "/tmp/";
  ASSERT_EQ(cycle.Run("'" + setup + "' /Q"), 0) << cycle.error;

  std::ofstream(marker).put('x');
  EXPECT_NE(cycle.Run("'" + setup + "' /Q"), 0) << "the upgrade was killed";
  std::ofstream(cycle.InstallFolder() + "data/.cards.bin.0badc0de.part") << "cut short";
  EXPECT_GE(LeftoversIn(cycle.InstallFolder()).size(), 3u) << "set-aside copies and the .part file";
  fs::remove(marker);
  for (const auto& entry : fs::directory_iterator(temporary)) fs::remove_all(entry.path());  // the killed run's

  ASSERT_EQ(cycle.Run("'" + setup + "' /Q"), 0) << cycle.error;
  EXPECT_EQ(LeftoversIn(cycle.InstallFolder()), std::vector<std::string>{});
  ASSERT_EQ(cycle.Run("'" + cycle.InstallFolder() + "Uninstall.exe' /Q"), 0) << cycle.error;
  cycle.ExpectAsBefore();
}

}  // namespace
