/*
 * Checks setting, reading and removing process environment variables, that a variable set to an
 * empty value still counts as set, and that removing an unset variable succeeds. Names that are
 * empty, contain '=' or contain a NUL are refused by every call, and so is a value that contains a
 * NUL.
 */
#include "platform/os/environment.h"

#include <gtest/gtest.h>

using namespace velva::os;

namespace {

TEST(Environment, SetReadAndRemove) {
  const std::string name = "VELVA_ENVIRONMENT_TEST";
  ASSERT_TRUE(SetEnvironmentVariable(name, "a=b c"));
  EXPECT_EQ(EnvironmentVariable(name), "a=b c");
  ASSERT_TRUE(SetEnvironmentVariable(name, ""));
  EXPECT_EQ(EnvironmentVariable(name), "") << "an empty value is still set";
  ASSERT_TRUE(UnsetEnvironmentVariable(name));
  EXPECT_EQ(EnvironmentVariable(name), std::nullopt);
  // For an unset variable EnvironmentText gives an empty string, while EnvironmentVariable gives
  // no value at all.
  EXPECT_EQ(EnvironmentText(name), "");
  EXPECT_TRUE(UnsetEnvironmentVariable(name)) << "removing an unset variable is no error";
}

TEST(Environment, NamesTheEnvironmentCannotHoldAreRefused) {
  // The explicit length keeps the embedded NUL in the string instead of ending it at 'A'.
  for (const std::string& name : {std::string(), std::string("A=B"), std::string("A\0B", 3)}) {
    EXPECT_FALSE(SetEnvironmentVariable(name, "x")) << name;
    EXPECT_FALSE(UnsetEnvironmentVariable(name)) << name;
    EXPECT_EQ(EnvironmentVariable(name), std::nullopt) << name;
  }
  EXPECT_FALSE(SetEnvironmentVariable("VELVA_ENVIRONMENT_TEST", std::string("a\0b", 3)));
}

}  // namespace
