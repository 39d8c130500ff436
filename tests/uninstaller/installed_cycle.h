// A whole cycle with the real programs: a package with every kind of action
// (program files and a folder, desktop and start-menu shortcuts, one in a
// sub-menu, a copy into the documents, a registry value, an INI value, a
// file-type association)
// built with the package tool, installed by "install /Q" into a private home
// and system root, then removed by the installed uninstaller.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/posix/mime_association.h"
#include "platform/os/registry_store.h"
#include "setup_common/ini_file.h"
#include "tests/setup_common/test_environment.h"
#include "tests/support/sandbox_listing.h"
#include "tests/support/shell_command.h"
#include "tools/pack/dvpack_cli.h"

namespace velva::testing {

class InstalledCycle {
 public:
  static constexpr char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Velvadeck";

  InstalledCycle() {
    // A home as the desktop keeps it, with its menu and MIME folders.
    env_.MakeDesktopFolders();
    for (const char* folder : {"home/.config/menus/applications-merged", "home/.local/share/desktop-directories",
                               "home/.local/share/mime/packages"})
      std::filesystem::create_directories(Root() + "/" + folder);
    // The database tool flushes every file it writes; a test's sandbox needs none of that.
    env_.Set("PKGSYSTEM_ENABLE_FSYNC", "0");
    // The desktop's own file-type choices and MIME database, as a desktop has them.
    env_.WriteFile("home/.config/mimeapps.list", "[Default Applications]\ntext/plain=editor.desktop\n");
    os::UpdateMimeDatabase();
  }

  const std::string& Root() const { return env_.Root(); }
  std::string Home() const { return env_.Home(); }
  std::string InstallFolder() const { return env_.ProgramFiles() + "Maker/Velvadeck/"; }

  // Everything below the root but the registry store's files and the
  // package's build folders (the store is checked through its interface).
  std::map<std::string, std::string> Listing() const {
    std::map<std::string, std::string> listing = ListSandbox(Root());
    std::erase_if(listing, [](const auto& entry) {
      return IsRegistryStore(entry.first) || entry.first.rfind("build", 0) == 0;
    });
    return listing;
  }

  // What the removal keeps on purpose, as SandboxDifference lists it: the
  // INI file a task wrote into the folder (no program file) with the folders
  // that hold it, and the MIME database's folder of "application/" types,
  // which the database tool leaves in place once made.
  std::string KeptAfterRemoval() const {
    const std::string folder = InstallFolder().substr(Root().size() + 1);
    const std::string company = folder.substr(0, folder.rfind('/', folder.size() - 2));
    return "+ home/.local/share/mime/application\n+ " + company + "\n+ " + folder.substr(0, folder.size() - 1) +
           "\n+ " + folder + "settings.ini\n";
  }

  // Installs with "install /Q"; true when it reported success and every kind
  // of action left its mark and its removal record.
  bool InstallQuietly(const std::string& setup) {
    if (Run("'" + setup + "' /Q") != 0) return false;
    setup::IniFile data;
    EXPECT_TRUE(data.Load(InstallFolder() + "uninstall.dat"));
    EXPECT_EQ(data.ReadString("UserTask", "Number"), "5");  // the INI value has no record
    EXPECT_EQ(setup::testing::ReadWholeFile(Home() + "/Documents/Velvadeck-extra.dat"), "copied into the documents");
    EXPECT_TRUE(os::RegistryKeyExists(os::RegistryRoot::CurrentUser, "Software\\Velvadeck"));
    EXPECT_TRUE(os::RegistryKeyExists(os::RegistryRoot::LocalMachine, kUninstallKey));
    const std::string added = SandboxDifference(before_, Listing());
    for (const char* mark : {"Desktop/Velvadeck Tool.desktop", "applications/Velvadeck/Docs/Read me.desktop",
                             "Velvadeck/settings.ini", "mime/application/x-dvx.xml", "Desktop/Velvadeck.desktop"})
      EXPECT_NE(added.find(mark), std::string::npos) << mark << " missing in:\n" << added;
    return true;
  }

  // The sandbox against the one before the installation (apart from what
  // the removal keeps and `alsoKept`, in listing order before it), and the
  // registry store without the installation's keys.
  // `removed`: false after an installation that was taken back, which
  // leaves less than a removal keeps.
  void ExpectAsBefore(const std::string& alsoKept = "", bool removed = true) const {
    EXPECT_EQ(SandboxDifference(before_, Listing()), alsoKept + (removed ? KeptAfterRemoval() : ""));
    EXPECT_FALSE(os::RegistryKeyExists(os::RegistryRoot::CurrentUser, "Software\\Velvadeck"));
    EXPECT_FALSE(os::RegistryKeyExists(os::RegistryRoot::LocalMachine, kUninstallKey));
    // The association's registry side, both roots.
    for (const char* key : {"Applications\\Velvadeck.exe", ".dvx", "dvx_auto_file"})
      EXPECT_FALSE(os::RegistryKeyExists(os::RegistryRoot::ClassesRoot, key)) << key;
    EXPECT_FALSE(os::RegistryKeyExists(os::RegistryRoot::CurrentUser,
                                       "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.dvx"));
  }

  // Takes the listing the cycle is checked against.
  void RememberSandbox() { before_ = Listing(); }

  // The setup program: install with the package appended, with `extraFiles`
  // (relative path -> bytes) among the program files and `extraTasks` after
  // the six user tasks. Empty on failure (`error` says why).
  std::string BuildSetupProgram(const std::string& installProgram, const std::string& uninstallProgram,
                                const std::map<std::string, std::string>& extraFiles = {},
                                const std::vector<std::string>& extraTasks = {}) {
    const std::string program = Root() + "/build/program/", payload = Root() + "/build/payload/";
    env_.WriteFile("build/program/Velvadeck.exe", "#!/bin/sh\necho game\n");
    env_.WriteFile("build/program/data/cards.bin", std::string(3000, 'c'));
    env_.WriteFile("build/program/readme.txt", "Five card games.\n");
    std::filesystem::copy_file(uninstallProgram, program + "Uninstall.exe");
    env_.WriteFile("build/payload/extra.dat", "copied into the documents");
    env_.WriteFile("build/payload/setup.ini",
                   "[Info]\nTitel=Velvadeck\nVersion=0.15\nAuthor=A. Maker\n"
                   "[Settings]\nDefaultDir=%ProgramFiles%\\Maker\\Velvadeck\nProgExe=Velvadeck.exe\n"
                   "[Task]\nDesktop=1\nStartProg=0\nStartMenu=1\n"
                   "[StartMenue]\nDefaultDir=Velvadeck\nProgLink=Velvadeck\n"
                   "[UserTask]\nNumber=" + std::to_string(6 + extraTasks.size()) + "\n" +
                   "Task1=5|Velvadeck-extra.dat|extra.dat|%MyDocuments%\n"
                   "Task2=6|2147483649|Software\\Velvadeck|Theme|%ProgDir%green\n"
                   "Task3=8|settings.ini|Game|Language|%LanguageID%\n"
                   "Task4=10|Velvadeck.exe|dvx|Velvadeck game|-1||0\n"
                   "Task5=0|Velvadeck Tool|Velvadeck.exe|-1||\n"
                   "Task6=1|Docs\\Read me|readme.txt|-1||\n" +
                   ExtraTaskLines(extraTasks));
    for (const auto& [relative, bytes] : extraFiles) env_.WriteFile("build/program/" + relative, bytes);
    if (!Pack({"uninstall-data", "--name", "Velvadeck", "--version", "0.15", program}) ||
        !Pack({"create", "--store", payload + "setup.pck", program}))
      return "";
    const std::string setup = Root() + "/build/setup-velvadeck";
    // Stored, not compressed: the compressor's strongest search would
    // take most of the test's time.
    return Pack({"installer", "--stub", installProgram, "--payload", payload, "-o", setup, "--store"}) ? setup : "";
  }

  // Runs a command line through the shell with its standard error in `error`;
  // the exit code, -1 when it did not end normally.
  // Runs a quiet command as on a machine without a display: the questions a
  // quiet installation still asks on a desktop take the answer that changes
  // nothing instead of waiting for a click.
  int Run(const std::string& command) {
    ShellOutput result = RunShell("env -u DISPLAY " + command + " 2>&1 >/dev/null");
    error = result.text;
    return result.status;
  }

  std::string error;

 private:
  static std::string ExtraTaskLines(const std::vector<std::string>& tasks) {
    std::string lines;
    for (size_t i = 0; i < tasks.size(); ++i) lines += "Task" + std::to_string(7 + i) + "=" + tasks[i] + "\n";
    return lines;
  }

  bool Pack(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const bool ok = pack::RunDvpack(args, out, err) == 0;
    if (!ok) error = err.str();
    return ok;
  }

  setup::testing::TestEnvironment env_;
  std::map<std::string, std::string> before_;
};

}  // namespace velva::testing
