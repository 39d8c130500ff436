#include "setup_common/registry_values.h"

#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <string>

#include "tests/setup_common/test_environment.h"

using namespace velva::os;
using namespace velva::setup;
using namespace velva::setup::testing;

namespace {

TEST(RegistryValues, WriteResultsNameHowFarTheWriteGot) {
  TestEnvironment env;
  EXPECT_EQ(WriteRegistryString(RegistryRoot::CurrentUser, "SOFTWARE\\Drovanix\\{g}",
                                "InstallDir", "/opt/v/"), 2);
  EXPECT_EQ(ReadRegistryString(RegistryRoot::CurrentUser, "Software\\drovanix\\{G}",
                               "installdir"), "/opt/v/");
  EXPECT_EQ(ReadRegistryString(RegistryRoot::CurrentUser, "Software\\Drovanix\\{g}", "Nope"), "");

#if defined(_WIN32)
  // The other results need a key this process may open but not write, and
  // another account without rights: neither exists for Wine's one user, who
  // is always administrator.
  (void)env;
#else
  // The key exists and can be read, but the new file cannot be put in place.
  std::string folder = env.Home() + "/.config/drovanix/registry/";
  std::filesystem::create_directories(folder + "user.reg.tmp");  // where the new file would go
  EXPECT_EQ(WriteRegistryString(RegistryRoot::CurrentUser, "Software\\X", "v", "1"), 1);

  if (geteuid() != 0) GTEST_SKIP() << "changes its effective user: needs root";
  pid_t child = fork();
  if (child == 0)
    _exit(seteuid(65534) == 0
              ? WriteRegistryString(RegistryRoot::LocalMachine, "Software\\X", "v", "1")
              : 99);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
#endif
}

TEST(RegistryValues, ReadsAreCutTo254BytesWithoutSplittingCharacters) {
  TestEnvironment env;
  std::string ascii(300, 'a');
  ASSERT_EQ(WriteRegistryString(RegistryRoot::CurrentUser, "K", "a", ascii), 2);
  EXPECT_EQ(ReadRegistryString(RegistryRoot::CurrentUser, "K", "a"), std::string(254, 'a'));
  std::string umlauts = std::string(253, 'x') + "\xC3\xBC\xC3\xBC";  // the first splits at 254
  ASSERT_EQ(WriteRegistryString(RegistryRoot::CurrentUser, "K", "u", umlauts), 2);
  EXPECT_EQ(ReadRegistryString(RegistryRoot::CurrentUser, "K", "u"), std::string(253, 'x'));
  ASSERT_EQ(WriteRegistryString(RegistryRoot::CurrentUser, "K", "e", std::string(254, 'e')), 2);
  EXPECT_EQ(ReadRegistryString(RegistryRoot::CurrentUser, "K", "e").size(), 254u);
}

}  // namespace
