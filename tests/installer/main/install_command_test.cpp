// install's one command table: --extract-only on a carrier, --show-config, and their errors.
#include "installer/main/install_command.h"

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

TEST(InstallCommand, ExtractOnlyAndShowConfigNeedTheirFolder) {
  for (const char* command : {"--extract-only", "--show-config"}) {
    std::ostringstream out, err;
    EXPECT_EQ(RunInstallCommand({command}, out, err), 2) << command;
    EXPECT_NE(err.str().find("usage"), std::string::npos) << command;
  }
}

TEST(InstallCommand, ShowConfigIsOneOfTheCommands) {
  std::ostringstream out, err;
  EXPECT_EQ(RunInstallCommand({"--show-config", std::string(VELVA_TEST_DATA_DIR) + "/config/delivered"}, out, err),
            0);
  EXPECT_NE(out.str().find("[Texts]\n"), std::string::npos) << out.str();
  std::ostringstream missingOut, missingErr;
  EXPECT_EQ(RunInstallCommand({"--show-config", "/nonexistent/setup"}, missingOut, missingErr), 1);
}

}  // namespace
