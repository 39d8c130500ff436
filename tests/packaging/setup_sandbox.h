// A private home and system root for running the delivered setup program and
// what it installs: the folders a desktop keeps, commands run through the
// shell with their output collected, and a listing that proves what a removal
// left behind.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "tests/setup_common/test_environment.h"
#include "tests/support/sandbox_listing.h"
#include "tests/support/shell_command.h"

namespace velva::testing {

class SetupSandbox {
 public:
  static constexpr char kUninstallKey[] =
      "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Velvadeck";

  SetupSandbox() { env_.MakeDesktopFolders(); }

  const std::string& Root() const { return env_.Root(); }
  // Where the delivered configuration installs: machine-wide for root.
  std::string InstallFolder() const { return env_.ProgramFiles() + "Drovanix/Velvadeck/"; }
  std::string InstallFolderRelative() const { return InstallFolder().substr(Root().size() + 1); }
  std::string WriteFile(const std::string& relative, const std::string& bytes) const {
    return env_.WriteFile(relative, bytes);
  }
  void SetVariable(const std::string& name, const std::string& value) { env_.Set(name, value); }

  // Everything below the root but the registry store's files (checked
  // through the store).
  std::map<std::string, std::string> Listing() const {
    std::map<std::string, std::string> listing = ListSandbox(Root());
    std::erase_if(listing, [](const auto& entry) { return IsRegistryStore(entry.first); });
    return listing;
  }

  // What the removal keeps on purpose after a silent installation: the game's
  // preferences and their lock (no program files) with the folders that hold
  // them, and the menu folders every program of the desktop shares.
  std::string KeptOnPurpose() const {
    const std::string folder = InstallFolderRelative();
    const std::string company = folder.substr(0, folder.rfind('/', folder.size() - 2));
    const std::set<std::string> kept = {"home/.config/menus", "home/.config/menus/applications-merged",
                                        "home/.local/share/desktop-directories",
                                        company, folder.substr(0, folder.size() - 1),
                                        folder + "velvapyramid.pref", folder + "velvapyramid.pref.lock"};
    std::string lines;  // in the listing's order
    for (const std::string& path : kept) lines += "+ " + path + "\n";
    return lines;
  }

  // Runs `command` through the shell; its standard output and error go to
  // `output`. Returns the exit code, -1 when it did not end normally.
  int Run(const std::string& command) {
    ShellOutput result = RunShell(command + " 2>&1");
    output = result.text;
    return result.status;
  }

  std::string output;

 private:
  setup::testing::TestEnvironment env_;
};

}  // namespace velva::testing
