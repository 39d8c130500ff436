// The cycle through the windows under X: the wizard driven with real clicks
// (welcome, settings, Install, Finish), then the removal through the
// uninstaller's window (OK, then Ready once the removal is done). Neither
// program writes anything outside the installation: /etc (the toolkit's
// machine-wide preferences when run as root) and the home folder stay as
// they were.
#include "tests/support/x_program.h"  // first: gtest before the X headers

#include <filesystem>
#include <string>

#include "platform/os/user_rights.h"
#include "tests/uninstaller/installed_cycle.h"

namespace fs = std::filesystem;

namespace {

using velva::testing::XProgram;

// Runs programs with /etc overlaid by a folder of the sandbox (a mount
// namespace of their own, as root), so whatever they write to /etc lands
// there, apart from anything other processes on the machine do meanwhile.
class EtcOverlay {
 public:
  explicit EtcOverlay(const std::string& folder) : folder_(folder), upper_(folder + "/upper"), work_(folder + "/work") {
    fs::create_directories(upper_);
    fs::create_directories(work_);
    usable_ = velva::os::EffectiveUserIsRoot() && fs::exists("/usr/bin/unshare") &&
              velva::testing::RunShell(Wrapped("/bin/true") + " 2>&1").status == 0;
  }
  ~EtcOverlay() { fs::remove_all(folder_); }
  bool Usable() const { return usable_; }

  // Starts `program` inside the overlay (or plainly when it is not usable).
  bool Start(XProgram& x, const std::string& program) const {
    if (!usable_) return x.Start(program);
    return x.Start("/usr/bin/unshare", {"--mount", "--propagation", "private", "/bin/sh", "-c", Script(), program});
  }

  // What the programs wrote to /etc, one path a line.
  std::string Written() const {
    std::string out;
    for (const auto& entry : fs::recursive_directory_iterator(upper_))
      out += "/etc/" + entry.path().lexically_relative(upper_).string() + "\n";
    return out;
  }

 private:
  std::string Script() const {
    return "mount -t overlay overlay -o lowerdir=/etc,upperdir='" + upper_ + "',workdir='" + work_ +
           "' /etc && exec \"$0\"";
  }
  std::string Wrapped(const std::string& program) const {
    return "/usr/bin/unshare --mount --propagation private /bin/sh -c \"" + Script() + "\" " + program;
  }

  std::string folder_, upper_, work_;
  bool usable_ = false;
};

TEST(InstalledCycleWindow, WizardInstallThenRemovalThroughTheWindow) {
  velva::testing::InstalledCycle cycle;
  XProgram program;
  if (!program.HasDisplay()) GTEST_SKIP() << "no X display";
  const std::string setup = cycle.BuildSetupProgram(INSTALL_PROGRAM, UNINSTALL_PROGRAM);
  ASSERT_FALSE(setup.empty()) << cycle.error;
  cycle.RememberSandbox();
  EtcOverlay etc(cycle.Root() + "-etc");

  ASSERT_TRUE(etc.Start(program, setup));
  Window wizard = program.AwaitWindow(" Velvadeck 0.15");
  ASSERT_NE(wizard, 0u) << "the wizard did not appear";
  program.ClickAt(wizard, 352, 318);  // Next: the settings (no licence)
  program.ClickAt(wizard, 352, 318);  // Next: the install page (no readme)
  program.ClickAt(wizard, 365, 318);  // Install
  // Finish stands where Cancel stood; clicks before the end are dropped.
  ASSERT_EQ(program.AwaitExit(60, [&] { program.ClickAt(wizard, 445, 318); }), 0);
  ASSERT_TRUE(fs::exists(cycle.InstallFolder() + "uninstall.dat"));

  ASSERT_TRUE(etc.Start(program, cycle.InstallFolder() + "Uninstall.exe"));
  Window window = program.AwaitWindow(" Velvadeck");
  ASSERT_NE(window, 0u) << "the uninstaller's window did not appear";
  program.ClickAt(window, 35, 161);  // OK
  EXPECT_EQ(program.AwaitExit(20, [&] { program.ClickAt(window, 360, 161); }), 0);  // Ready
  cycle.ExpectAsBefore();
  if (!etc.Usable()) GTEST_SKIP() << "/etc can only be watched as root with mount namespaces; the home was checked";
  EXPECT_EQ(etc.Written(), "");
}

}  // namespace
