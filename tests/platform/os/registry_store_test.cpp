/*
 * Exercises a registry-style key and value store that keeps each root's keys in a text file under
 * the test environment's home or system root. The tests check case-insensitive lookups that keep a
 * name's first spelling, the REGEDIT4 text format with escaped values, the rules for deleting
 * keys, and the limits on key names. They also check root numbers, the rights needed for machine
 * keys, damaged, deep or oversized files, and two processes writing at once. Tests that need root
 * skip themselves otherwise, and the ones that touch stored keys first build a TestEnvironment.
 */
#include "platform/os/registry_store.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/setup_common/test_environment.h"

using namespace velva::os;
using namespace velva::setup::testing;

namespace {

constexpr RegistryRoot kUser = RegistryRoot::CurrentUser;
constexpr RegistryRoot kMachine = RegistryRoot::LocalMachine;

// Runs `body` in a child process with effective uid `uid`; the child's exit
// code is body's result.
int InChildAs(uid_t uid, int (*body)()) {
  pid_t child = fork();
  // In the child, a failed seteuid exits with 99 so body never runs as the wrong user. _exit skips
  // the exit handlers and static destructors of the forked copy of the test program.
  if (child == 0) _exit(seteuid(uid) == 0 ? body() : 99);
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal yields -1 rather than any result a body returns.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(RegistryStore, KeysAndValueNamesIgnoreCaseAndKeepTheirFirstSpelling) {
  TestEnvironment env;
  ASSERT_EQ(RegistrySetString(kUser, "SOFTWARE\\Drovanix\\App", "InstallDir", "/opt/a/"),
            RegistryWriteResult::Written);
  // A different case, a trailing backslash and a differently cased value name all address the same
  // value, so this write replaces "/opt/a/".
  ASSERT_EQ(RegistrySetString(kUser, "software\\DROVANIX\\app\\", "installdir", "/opt/b/"),
            RegistryWriteResult::Written);
  // A leading backslash is ignored as well.
  EXPECT_EQ(RegistryGetString(kUser, "\\Software\\drovanix\\APP", "INSTALLDIR"), "/opt/b/");
  // Sub-key and value-name listings show the spelling from the first write, not from later writes.
  EXPECT_EQ(RegistrySubKeys(kUser, "software"), std::vector<std::string>{"Drovanix"});
  EXPECT_EQ(RegistryValueNames(kUser, "Software\\Drovanix\\App"),
            std::vector<std::string>{"InstallDir"});
  EXPECT_FALSE(RegistryGetString(kUser, "Software\\Drovanix\\App", "Missing"));
  EXPECT_FALSE(RegistryGetString(kUser, "Software\\Nothing", "InstallDir"));
  // A key written under CurrentUser is not visible under LocalMachine.
  EXPECT_FALSE(RegistryGetString(kMachine, "Software\\Drovanix\\App", "InstallDir"));
}

TEST(RegistryStore, FileIsReadableTextThatKeepsAwkwardValues) {
  TestEnvironment env;
  // The value holds quotes, backslashes and a newline, the characters that need escaping in the
  // file.
  const std::string awkward = "say \"hi\"\\ C:\\dir\nnext line";
  ASSERT_EQ(RegistrySetString(kUser, "Software\\T", "", awkward), RegistryWriteResult::Written);
  ASSERT_EQ(RegistrySetString(kUser, "Software\\T", "a=b]", "x"), RegistryWriteResult::Written);
  std::string file = ReadWholeFile(env.Home() + "/.config/drovanix/registry/user.reg");
  EXPECT_EQ(file.rfind("REGEDIT4\n", 0), 0u) << file;
  EXPECT_NE(file.find("[HKEY_CURRENT_USER\\Software\\T]\n"), std::string::npos) << file;
  // In the file, quotes and backslashes get a backslash and the newline is written as \n, so each
  // value stays on one line. The empty value name is written as @.
  EXPECT_NE(file.find("@=\"say \\\"hi\\\"\\\\ C:\\\\dir\\nnext line\"\n"), std::string::npos)
      << file;
  EXPECT_EQ(RegistryGetString(kUser, "Software\\T", ""), awkward);
  // A value name containing '=' and ']' reads back unchanged.
  EXPECT_EQ(RegistryGetString(kUser, "Software\\T", "a=b]"), "x");
}

TEST(RegistryStore, ClassesRootIsTheMachineSoftwareClassesKey) {
  TestEnvironment env;
  if (geteuid() != 0) GTEST_SKIP() << "writes machine keys: needs root";
  ASSERT_EQ(RegistrySetString(RegistryRoot::ClassesRoot, ".dvx", "", "dvx_auto_file"),
            RegistryWriteResult::Written);
  // A ClassesRoot write lands under Software\Classes of LocalMachine.
  EXPECT_EQ(RegistryGetString(kMachine, "Software\\Classes\\.dvx", ""), "dvx_auto_file");
  // The top of ClassesRoot lists what lies under that machine key.
  EXPECT_EQ(RegistrySubKeys(RegistryRoot::ClassesRoot, ""), std::vector<std::string>{".dvx"});
  EXPECT_TRUE(std::filesystem::exists(env.SysRoot() + "/var/lib/drovanix/registry/machine.reg"));
}

TEST(RegistryStore, KeysAreDeletedOnlyWithoutSubKeys) {
  TestEnvironment env;
  // Creating a key also creates its parents, which are then found in any case.
  ASSERT_TRUE(RegistryCreateKey(kUser, "A\\B\\C"));
  EXPECT_TRUE(RegistryKeyExists(kUser, "a\\b"));
  ASSERT_EQ(RegistrySetString(kUser, "A\\B", "v", "1"), RegistryWriteResult::Written);
  // B still has the sub-key C, so deleting B is refused.
  EXPECT_FALSE(RegistryDeleteKey(kUser, "A\\B"));
  EXPECT_TRUE(RegistryDeleteValue(kUser, "A\\B", "V"));
  // Deleting a value that is already gone returns false.
  EXPECT_FALSE(RegistryDeleteValue(kUser, "A\\B", "V"));
  EXPECT_TRUE(RegistryDeleteKey(kUser, "A\\B\\C"));
  EXPECT_TRUE(RegistryDeleteKey(kUser, "A\\B"));
  EXPECT_FALSE(RegistryKeyExists(kUser, "A\\B"));
  EXPECT_FALSE(RegistryDeleteKey(kUser, "A\\B"));
  EXPECT_TRUE(RegistryKeyExists(kUser, "A"));
  // A path made only of separators names no key and is refused.
  EXPECT_FALSE(RegistryCreateKey(kUser, "\\\\"));
  // A newline in a key name, a component of 256 characters, and a path 513 levels deep are all
  // rejected before any value is written.
  EXPECT_EQ(RegistrySetString(kUser, "Bad\nName", "v", "1"), RegistryWriteResult::KeyFailed);
  EXPECT_EQ(RegistrySetString(kUser, std::string(256, 'k'), "v", "1"),
            RegistryWriteResult::KeyFailed);
  std::string deep;
  for (int i = 0; i < 513; ++i) deep += "d\\";
  EXPECT_EQ(RegistrySetString(kUser, deep, "v", "1"), RegistryWriteResult::KeyFailed);
}

TEST(RegistryStore, RootNumbersIncludingTheirNegativeSpelling) {
  // 2147483648 is 2^31, the number for ClassesRoot, and 2147483649 is the number for CurrentUser.
  EXPECT_EQ(RegistryRootFromNumber(2147483648LL), RegistryRoot::ClassesRoot);
  EXPECT_EQ(RegistryRootFromNumber(2147483649LL), RegistryRoot::CurrentUser);
  // -2147483646 is the signed 32-bit reading of 2147483650, the next number after CurrentUser's,
  // and it maps to LocalMachine.
  EXPECT_EQ(RegistryRootFromNumber(-2147483646LL), RegistryRoot::LocalMachine);
  EXPECT_FALSE(RegistryRootFromNumber(0));
  // 0 and 2147483651 map to no root.
  EXPECT_FALSE(RegistryRootFromNumber(2147483651LL));
  EXPECT_EQ(RegistryRootNumber(RegistryRoot::CurrentUser), 2147483649u);
}

TEST(RegistryStore, MachineKeysNeedAdministratorRights) {
  TestEnvironment env;
  if (geteuid() != 0) GTEST_SKIP() << "changes its effective user: needs root";
  // Captureless lambdas convert to the plain function pointer that InChildAs takes, and the child
  // runs them under a non-root effective user.
  int result = InChildAs(65534, [] {
    return static_cast<int>(RegistrySetString(RegistryRoot::LocalMachine, "Software\\X", "v", "1"));
  });
  EXPECT_EQ(result, static_cast<int>(RegistryWriteResult::KeyFailed));
  // The refused write leaves no machine folder behind under the system root.
  EXPECT_FALSE(std::filesystem::exists(env.SysRoot() + "/var/lib/drovanix"));
  // ClassesRoot keys are machine keys, so the non-root user is refused there too.
  EXPECT_EQ(InChildAs(65534, [] { return RegistryCreateKey(RegistryRoot::ClassesRoot, ".x") ? 1 : 0; }),
            0);

  // What an administrator wrote, every user can read.
  ASSERT_EQ(RegistrySetString(kMachine, "Software\\X", "v", "machine"), RegistryWriteResult::Written);
  // Opening the environment root to other users lets the non-root child reach the machine file.
  std::filesystem::permissions(env.Root(), std::filesystem::perms(0755));
  EXPECT_EQ(InChildAs(65534, [] {
    // 7 differs from 0, 99 and -1, so only a successful read yields it.
    return RegistryGetString(RegistryRoot::LocalMachine, "Software\\X", "v") == "machine" ? 7 : 0;
  }), 7);
}

TEST(RegistryStore, DamagedFileReadsWhatSurvivesAndNeverCrashes) {
  TestEnvironment env;
  // The file mixes good lines with an unclosed quote, an escape the parser rejects, raw control
  // bytes, a header without its closing bracket, a section for another root, and a repeated value
  // name.
  env.WriteFile("home/.config/drovanix/registry/user.reg",
                "REGEDIT4\n[HKEY_CURRENT_USER\\Good]\n\"a\"=\"1\"\n\"b\"=\"unclosed\n"
                "\"c\"=\"bad \\x4\"\n\x01\x02\xff garbage\n[HKEY_CURRENT_USER\\Good\n"
                "\"d\"=\"2\"\n[HKEY_LOCAL_MACHINE\\Elsewhere]\n\"e\"=\"3\"\n\"a\"=\"second\"\n");
  EXPECT_EQ(RegistryGetString(kUser, "Good", "a"), "1");
  // d follows the broken header yet reads as a value of Good, so the bad header line is skipped
  // and the previous section continues.
  EXPECT_EQ(RegistryGetString(kUser, "Good", "d"), "2");
  EXPECT_FALSE(RegistryGetString(kUser, "Good", "b"));
  EXPECT_FALSE(RegistryGetString(kUser, "Good", "c"));
  // Keys in a section for another root are not added to the user root.
  EXPECT_FALSE(RegistryKeyExists(kUser, "Elsewhere"));
  EXPECT_EQ(RegistrySetString(kUser, "Good", "f", "4"), RegistryWriteResult::Written);
  // The repeated "a" lies in the LOCAL_MACHINE section, so Good keeps "1", and rewriting the file
  // after the write kept it.
  EXPECT_EQ(RegistryGetString(kUser, "Good", "a"), "1");
}

TEST(RegistryStore, DeepOrLongKeysInTheFileAreDropped) {
  TestEnvironment env;
  std::string deep = "[HKEY_CURRENT_USER";
  // One header with 200000 components.
  for (int i = 0; i < 200000; ++i) deep += "\\d";
  env.WriteFile("home/.config/drovanix/registry/user.reg",
                deep + "]\n\"v\"=\"1\"\n[HKEY_CURRENT_USER\\ok]\n\"v\"=\"2\"\n");
  EXPECT_EQ(RegistryGetString(kUser, "ok", "v"), "2");
  // The over-deep key and its value are dropped, the following section still loads, and only "ok"
  // remains at the top.
  EXPECT_EQ(RegistrySubKeys(kUser, ""), std::vector<std::string>{"ok"});
}

TEST(RegistryStore, OversizedFileIsNeitherReadNorOverwritten) {
  TestEnvironment env;
  std::string big = "REGEDIT4\n[HKEY_CURRENT_USER\\K]\n\"a\"=\"1\"\n" +
                    std::string(17 * 1024 * 1024, ';');
  std::string path = env.WriteFile("home/.config/drovanix/registry/user.reg", big);
  // The value before the padding is not read, so a file over the size limit is refused whole
  // rather than parsed in part.
  EXPECT_FALSE(RegistryGetString(kUser, "K", "a"));
  EXPECT_EQ(RegistrySetString(kUser, "K", "b", "2"), RegistryWriteResult::KeyFailed);
  // The file size is unchanged, so the refused write did not overwrite the file.
  EXPECT_EQ(std::filesystem::file_size(path), big.size());
}

TEST(RegistryStore, TwoProcessesWritingAtOnceLoseNothing) {
  TestEnvironment env;
  constexpr int kValues = 60;
  pid_t children[2];
  for (int p = 0; p < 2; ++p) {
    children[p] = fork();
    if (children[p] == 0) {
      bool ok = true;
      // Writing "== Written && ok" performs the write first, so all 60 writes run even after one
      // fails.
      for (int i = 0; i < kValues; ++i)
        ok = RegistrySetString(kUser, "Software\\Race", "p" + std::to_string(p) + "_" +
                               std::to_string(i), std::to_string(i)) ==
                 RegistryWriteResult::Written && ok;
      _exit(ok ? 0 : 1);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // 120 names means neither process replaced the file with a copy that lacked the other's values.
  EXPECT_EQ(RegistryValueNames(kUser, "Software\\Race").size(), 2u * kValues);
  EXPECT_EQ(RegistryGetString(kUser, "Software\\Race", "p1_59"), "59");
}

}  // namespace
