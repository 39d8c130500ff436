// Program files: progress, the keep list, copies with and without asking,
// the login retry and files that cannot be written.
#include <gtest/gtest.h>

#include "installer/actions/program_files.h"
#include "tests/installer/actions/sandbox.h"

using namespace velva::installer;
using namespace velva::installer::testing;

namespace {

// The package holds 1000 bytes of files. "scores.pref" matches the noCopyExt list "pref|" and
// already exists, so it is kept and its 300 bytes are never counted as done. Progress therefore
// stops at 500 + 200 = 700 of a total of 1000, and the folder entry adds nothing.
TEST(InstallProgramFiles, ProgressEndsShortByAKeptFile) {
  Sandbox box;
  box.session.settings.noCopyExt = "pref|";
  box.WritePackage({{"a.bin", kKindFile, std::string(500, 'a')},
                    {"sub", kKindFolder, ""},
                    {"sub\\b.bin", kKindFile, std::string(200, 'b')},
                    {"scores.pref", kKindFile, std::string(300, 'n')}});
  fs::create_directories(box.session.installFolder);
  WriteFile(box.Install("scores.pref"), "kept");

  EXPECT_TRUE(InstallProgramFiles(box.session, true));
  EXPECT_EQ(box.ui.progressTotal, 1000);
  ASSERT_FALSE(box.ui.progress.empty());
  EXPECT_EQ(box.ui.progress.back(), 700);
  EXPECT_EQ(Slurp(box.Install("scores.pref")), "kept");
  // The package name "sub\\b.bin" unpacks below the install folder as "sub/b.bin".
  EXPECT_EQ(Slurp(box.Install("sub/b.bin")), std::string(200, 'b'));
  EXPECT_TRUE(box.session.unwrittenFiles.empty());
}

TEST(InstallProgramFiles, WithoutProgressReportsNothing) {
  Sandbox box;
  box.WritePackage({{"a.bin", 1, "data"}});
  // False as the second argument turns progress reporting off entirely while the files are still
  // unpacked.
  EXPECT_TRUE(InstallProgramFiles(box.session, false));
  EXPECT_TRUE(box.ui.progress.empty());
  EXPECT_EQ(Slurp(box.Install("a.bin")), "data");
}

TEST(InstallProgramFiles, NamesTheFileThatCouldNotBeWritten) {
  Sandbox box;
  box.WritePackage({{"a.bin", 1, "a"}, {"data.bin", 1, "d"}, {"z.bin", 1, "z"}});
  // The folder "data.bin/inner" stands where data.bin must be written. That one entry fails while
  // the entries before and after it still unpack.
  fs::create_directories(box.Install("data.bin/inner"));  // a folder where a file must go

  EXPECT_FALSE(InstallProgramFiles(box.session, true));
  // The failed entry is named as it appears in the package, not by its full target path.
  EXPECT_EQ(box.session.unwrittenFiles, std::vector<std::string>{"data.bin"});
  EXPECT_EQ(Slurp(box.Install("z.bin")), "z");  // the rest is still unpacked
  // Without rights the login was offered once; it failed, so nothing was retried.
  EXPECT_EQ(std::count(box.ui.asked.begin(), box.ui.asked.end(), "login"), 1);
  EXPECT_TRUE(Elevation().calls.empty());
  // After the failed login, the last thing shown is the copy error message.
  EXPECT_EQ(box.ui.asked.back(), "message: Error - Copy File | Copying file(s) failed.");
}

TEST(InstallProgramFiles, ADamagedPackageIsAFailure) {
  Sandbox box;
  std::string carrier = Carrier({{"a.bin", 1, "abc"}});
  carrier[carrier.size() - 16] = 100;  // the directory claims more than there is
  WriteFile(box.Setup("setup.pck"), carrier);
  EXPECT_FALSE(InstallProgramFiles(box.session, false));
  // A package that cannot be read makes InstallProgramFiles return false with packageError set,
  // even with progress off.
  EXPECT_FALSE(box.session.packageError.empty());
}

TEST(InstallProgramFiles, LoginRetriesTheFolderThroughTheElevation) {
  Sandbox box;
  box.ui.loginSucceeds = true;
  // A plain file named "programs" keeps the install folder from being created normally. After the
  // successful login, the first elevated call creates that folder, and loginAdmin records the
  // login. The return value is not checked here.
  WriteFile(box.env.Root() + "/programs", "a file where the parent folder must go");
  box.WritePackage({});
  InstallProgramFiles(box.session, false);
  EXPECT_TRUE(box.session.loginAdmin);
  ASSERT_FALSE(Elevation().calls.empty());
  EXPECT_EQ(Elevation().calls[0], "folder " + box.session.installFolder);
}

TEST(CopyWithVersionCheck, AsksOnlyBeforeReplacingANonEmptyFile) {
  struct Case {
    const char* name;
    const char* existing;  // nullptr: no target
    bool replace;
    bool asked;
    const char* after;
  };
  // A question comes only when the target exists and is not empty; identical content still asks.
  // The result is true when no question was asked or the answer was replace. For example, "older
  // file, declined" returns false and leaves "old".
  const Case cases[] = {
      {"missing target", nullptr, false, false, "new"},
      {"empty target", "", false, false, "new"},
      {"same content, declined", "new", false, true, "new"},
      {"older file, declined", "old", false, true, "old"},
      {"older file, replaced", "old", true, true, "new"},
  };
  for (const Case& c : cases) {
    // A fresh Sandbox for each case also resets the shared Elevation record, so no case sees
    // another's files or answers.
    Sandbox box;
    fs::create_directories(box.session.installFolder);
    WriteFile(box.Setup("extra.dll"), "new");
    if (c.existing) WriteFile(box.Install("extra.dll"), c.existing);
    box.ui.replace = c.replace;
    bool copied = CopyWithVersionCheck(box.session, box.Setup("extra.dll"), box.Install("extra.dll"));
    EXPECT_EQ(!box.ui.asked.empty(), c.asked) << c.name;
    EXPECT_EQ(Slurp(box.Install("extra.dll")), c.after) << c.name;
    EXPECT_EQ(copied, !c.asked || c.replace) << c.name;
  }
}

TEST(CopyFileChecked, FailureWithoutRightsLogsInAndReportsTheSecondFailure) {
  Sandbox box;
  WriteFile(box.Setup("extra.dll"), "new");
  std::string target = box.env.Root() + "/missing-folder/extra.dll";

  // Without rights, the failed copy first offers the login. When that fails too, one error message
  // follows, giving exactly two entries in asked in that order.
  EXPECT_FALSE(CopyFileChecked(box.session, box.Setup("extra.dll"), target));
  ASSERT_EQ(box.ui.asked.size(), 2u);
  EXPECT_EQ(box.ui.asked[0], "login");
  EXPECT_EQ(box.ui.asked[1], "message: Error - Copy File | Copying file(s) failed.");

  Sandbox admin;
  // hasAdminRights is a callable on the session; this lambda replaces NoAdminRights for the second
  // sandbox only.
  admin.session.hasAdminRights = [] { return true; };
  WriteFile(admin.Setup("extra.dll"), "new");
  EXPECT_FALSE(CopyFileChecked(admin.session, admin.Setup("extra.dll"), target));
  EXPECT_TRUE(admin.ui.asked.empty());  // with rights a failure is silent
}

TEST(CopyFileChecked, ElevatedCopyAfterASuccessfulLogin) {
  Sandbox box;
  box.ui.loginSucceeds = true;
  WriteFile(box.Setup("extra.dll"), "new");
  std::string target = box.env.Root() + "/other/extra.dll";
  // The folder "target/x" makes the target path a folder, so both the plain copy and the elevated
  // copy fail. Exactly one elevated copy is recorded, with source and target as given.
  fs::create_directories(target + "/x");  // a folder in the way: both copies fail
  EXPECT_FALSE(CopyFileChecked(box.session, box.Setup("extra.dll"), target));
  ASSERT_EQ(Elevation().calls.size(), 1u);
  EXPECT_EQ(Elevation().calls[0], "copy " + box.Setup("extra.dll") + " " + target);
  EXPECT_TRUE(box.session.loginAdmin);
}

// A file of the installation ("uninstall.dat"): journaled, so it goes with a
// roll-back; where this process may not write, retried through the helper
// after the login.
TEST(WriteInstallationFile, JournaledAndElevatedWhenNeeded) {
  Sandbox box;
  fs::create_directories(box.session.installFolder);
  ASSERT_TRUE(WriteInstallationFile(box.session, box.Install("uninstall.dat"), "[Settings]\r\n"));
  EXPECT_EQ(Slurp(box.Install("uninstall.dat")), "[Settings]\r\n");
  // The write went into the session journal, so undoing the journal deletes the new file.
  box.session.journal.Undo();
  EXPECT_FALSE(fs::exists(box.Install("uninstall.dat")));

  const std::string unwritable = box.env.Root() + "/missing/uninstall.dat";
  // The missing parent folder makes the write fail, and the first attempt offers the login once;
  // that login fails.
  EXPECT_FALSE(WriteInstallationFile(box.session, unwritable, "x"));
  EXPECT_EQ(std::count(box.ui.asked.begin(), box.ui.asked.end(), "login"), 1);
  box.ui.loginSucceeds = true;
  // After a successful login, the write is handed to the elevation helper. In these tests the
  // helper records the request and always fails, so the result stays false.
  EXPECT_FALSE(WriteInstallationFile(box.session, unwritable, "x"));
  ASSERT_FALSE(Elevation().calls.empty());
  EXPECT_EQ(Elevation().calls.back(), "write " + unwritable);
  EXPECT_TRUE(box.session.loginAdmin);
}

TEST(InstallProgramFiles, NoLinkInTheFolderIsFollowed) {
  Sandbox box;
  fs::create_directories(box.Install("sub"));
  fs::create_directories(box.env.Root() + "/elsewhere");
  WriteFile(box.env.Root() + "/elsewhere/b.bin", "outside");
  fs::remove(box.Install("sub"));
  // Two links are planted in the install folder, both pointing outside it: "sub" as a folder link
  // and "a.bin" as a file link.
  fs::create_directory_symlink(box.env.Root() + "/elsewhere", box.Install("sub"));
  fs::create_symlink(box.env.Root() + "/elsewhere/b.bin", box.Install("a.bin"));
  box.WritePackage({{"a.bin", 1, "new a"}, {"sub\\b.bin", 1, "new b"}});

  // The install reports failure, and the file behind the folder link keeps its content. a.bin
  // becomes a plain file of its own instead of being written through its link.
  EXPECT_FALSE(InstallProgramFiles(box.session, false));
  EXPECT_EQ(Slurp(box.env.Root() + "/elsewhere/b.bin"), "outside");
  EXPECT_EQ(Slurp(box.Install("a.bin")), "new a");  // the link itself was replaced
  EXPECT_FALSE(fs::is_symlink(box.Install("a.bin")));
}

}  // namespace
