// The real registry: values under the current user, key and value names
// without regard to case, sub-keys sorted, keys deleted only when bare.
#include "platform/os/registry_store.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/os/random_bytes.h"

using namespace velva::os;

namespace {

// Each test works under its own random key below the current user, so runs cannot see each other's
// values.
class WindowsRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    // 32 random bits written as eight hex digits give the key name; the fixture fails if no random
    // bytes can be had.
    uint32_t r = 0;
    ASSERT_TRUE(FillRandomBytes(&r, sizeof r));
    char name[64];
    std::snprintf(name, sizeof name, "Software\\VelvaTests\\%08x", r);
    base_ = name;
  }
  // Keys are deleted deepest first, because a key with sub-keys is not deleted; results are
  // ignored because a test may not have created every key.
  void TearDown() override {
    for (const std::string& key : {base_ + "\\Sub\\Deeper", base_ + "\\Sub", base_ + "\\alpha", base_})
      RegistryDeleteKey(RegistryRoot::CurrentUser, key);
  }
  std::string base_;
};

TEST_F(WindowsRegistry, ValuesRoundTripAndNamesIgnoreCase) {
  const RegistryRoot user = RegistryRoot::CurrentUser;
  // The fresh key does not exist yet, so reading from it gives no value instead of an empty
  // string.
  EXPECT_FALSE(RegistryGetString(user, base_, "Name"));
  // Sub and Deeper do not exist yet, so setting a value creates every key on the path.
  EXPECT_EQ(RegistrySetString(user, base_ + "\\Sub\\Deeper", "Name", "Grüße \"€\" C:\\x\\"),
            RegistryWriteResult::Written);
  EXPECT_EQ(RegistryGetString(user, base_ + "\\sub\\DEEPER", "name"), "Grüße \"€\" C:\\x\\");
  // An empty value name stands for the key's unnamed value.
  EXPECT_EQ(RegistrySetString(user, base_, "", "unnamed"), RegistryWriteResult::Written);
  EXPECT_EQ(RegistryGetString(user, base_, ""), "unnamed");
  // An empty string is a stored value, so it reads back as "" instead of as absent.
  EXPECT_EQ(RegistrySetString(user, base_, "empty", ""), RegistryWriteResult::Written);
  EXPECT_EQ(RegistryGetString(user, base_, "empty"), "");
  EXPECT_TRUE(RegistryKeyExists(user, base_ + "\\SUB"));
  // Deleting through a name in different case removes the value; a second delete finds nothing and
  // returns false.
  EXPECT_TRUE(RegistryDeleteValue(user, base_, "EMPTY"));
  EXPECT_FALSE(RegistryDeleteValue(user, base_, "empty"));
  EXPECT_FALSE(RegistryGetString(user, base_, "empty"));
}

TEST_F(WindowsRegistry, SubKeysAreSortedAndKeysGoOnlyWithoutSubKeys) {
  const RegistryRoot user = RegistryRoot::CurrentUser;
  ASSERT_TRUE(RegistryCreateKey(user, base_ + "\\Sub\\Deeper"));
  ASSERT_TRUE(RegistryCreateKey(user, base_ + "\\alpha"));
  // The sort ignores case: "alpha" comes before "Sub" even though 'S' sorts before 'a' in ASCII.
  EXPECT_EQ(RegistrySubKeys(user, base_), (std::vector<std::string>{"alpha", "Sub"}));
  RegistrySetString(user, base_, "b", "1");
  RegistrySetString(user, base_, "a", "2");
  EXPECT_EQ(RegistryValueNames(user, base_).size(), 2u);
  EXPECT_FALSE(RegistryDeleteKey(user, base_ + "\\Sub")) << "it has a sub-key";
  EXPECT_TRUE(RegistryDeleteKey(user, base_ + "\\Sub\\Deeper"));
  EXPECT_TRUE(RegistryDeleteKey(user, base_ + "\\Sub"));
  EXPECT_FALSE(RegistryDeleteKey(user, base_ + "\\Sub")) << "already gone";
  // An empty key path is refused instead of naming the root itself.
  EXPECT_FALSE(RegistryCreateKey(user, ""));
  // A key that does not exist has no sub-keys instead of causing an error.
  EXPECT_TRUE(RegistrySubKeys(user, base_ + "\\none").empty());
}

TEST(WindowsRegistryRoots, NumbersIncludingTheirNegativeSpelling) {
  // 2147483649 is 0x80000001; -2147483646 is the same 32-bit pattern as 2147483650, so both
  // spellings must map to a root.
  EXPECT_EQ(RegistryRootFromNumber(2147483649LL), RegistryRoot::CurrentUser);
  EXPECT_EQ(RegistryRootFromNumber(-2147483646LL), RegistryRoot::LocalMachine);
  // A number that is not a root gives no value.
  EXPECT_FALSE(RegistryRootFromNumber(5));
  EXPECT_EQ(RegistryRootNumber(RegistryRoot::ClassesRoot), 0x80000000u);
}

}  // namespace
