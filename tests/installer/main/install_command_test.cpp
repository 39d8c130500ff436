// install's argument dispatch: --extract-only on a carrier and its errors.
#include "installer/package/install_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/installer/package/package_builder.h"

using namespace velva::installer;
using namespace velva::installer::testing;

namespace {

TEST(InstallCommand, ExtractOnlyUnpacksTheCarrier) {
  TempFolder tmp;
  WriteFile(tmp / "prog", Carrier({{"a\\b.txt", kKindFile, "payload"}}, "stub"));
  std::ostringstream out, err;
  EXPECT_EQ(ExtractOnly((tmp / "prog").string(), (tmp / "dir").string(), out, err), 0) << err.str();
  EXPECT_EQ(ReadFile(tmp / "dir/a/b.txt"), "payload");
}

TEST(InstallCommand, ExtractOnlyReportsAMissingOrRefusedPackage) {
  TempFolder tmp;
  WriteFile(tmp / "plain", "no package");
  WriteFile(tmp / "hostile", Carrier({{"..\\x", kKindFile, "x"}}));
  for (const char* name : {"plain", "hostile"}) {
    std::ostringstream out, err;
    EXPECT_EQ(ExtractOnly((tmp / name).string(), (tmp / "dir").string(), out, err), 1) << name;
    EXPECT_FALSE(err.str().empty()) << name;
  }
}

TEST(InstallCommand, ExtractOnlyNeedsItsFolder) {
  std::ostringstream out, err;
  EXPECT_EQ(RunInstallCommand({"--extract-only"}, out, err), 2);
  EXPECT_NE(err.str().find("usage"), std::string::npos);
}

}  // namespace
