// install's one command table: --extract-only on a carrier, --show-config, their
// errors, and --help with the folder options in the words of the language file.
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
  // Backslashes in package entry names become subfolders, so "a\\b.txt" lands at dir/a/b.txt.
  EXPECT_EQ(ExtractOnly((tmp / "prog").string(), (tmp / "dir").string(), out, err), 0) << err.str();
  EXPECT_EQ(ReadFile(tmp / "dir/a/b.txt"), "payload");
}

TEST(InstallCommand, ExtractOnlyReportsAMissingOrRefusedPackage) {
  TempFolder tmp;
  WriteFile(tmp / "plain", "no package");
  // An entry named "..\\x" would climb out of the target folder, so the package is refused.
  WriteFile(tmp / "hostile", Carrier({{"..\\x", kKindFile, "x"}}));
  for (const char* name : {"plain", "hostile"}) {
    std::ostringstream out, err;
    // A file with no package and a refused package both give 1 and a message on err.
    EXPECT_EQ(ExtractOnly((tmp / name).string(), (tmp / "dir").string(), out, err), 1) << name;
    EXPECT_FALSE(err.str().empty()) << name;
  }
}

TEST(InstallCommand, ExtractOnlyAndShowConfigNeedTheirFolder) {
  for (const char* command : {"--extract-only", "--show-config"}) {
    std::ostringstream out, err;
    // A command without its folder argument gives 2 and its usage on err.
    EXPECT_EQ(RunInstallCommand({command}, out, err), 2) << command;
    EXPECT_NE(err.str().find("usage"), std::string::npos) << command;
  }
}

TEST(InstallCommand, ShowConfigIsOneOfTheCommands) {
  std::ostringstream out, err;
  // The report printed through the command table includes the "[Texts]" section.
  EXPECT_EQ(RunInstallCommand({"--show-config", std::string(VELVA_TEST_DATA_DIR) + "/config/delivered"}, out, err),
            0);
  EXPECT_NE(out.str().find("[Texts]\n"), std::string::npos) << out.str();
  std::ostringstream missingOut, missingErr;
  // A folder that does not exist gives 1.
  EXPECT_EQ(RunInstallCommand({"--show-config", "/nonexistent/setup"}, missingOut, missingErr), 1);
}

// Fills every slot with its default. For language 7, slot 24 gets the German folder prompt.
InstallerTexts Texts(int languageNumber) {
  InstallerTexts t;
  for (int i = 1; i <= kInstallerTextCount; ++i) t[i] = DefaultInstallerText(i, "Velvadeck", "0.15");
  if (languageNumber == 7) t[24] = "Programm in diesem Ordner installieren:";
  return t;
}

TEST(InstallHelp, EveryOptionInTheLanguageOfTheTexts) {
  // The help starts with slot 1's text, and the folder options use the slot texts.
  std::string english = HelpText(Texts(9), 9);
  for (const char* option : {"/Q", "/P:FOLDER", "/S:FOLDER", "/R:N", "/?, --help", "--extract-only",
                             "--show-config", "Install program in this directory\n"})
    EXPECT_NE(english.find(option), std::string::npos) << option;
  EXPECT_EQ(english.rfind("Install 'Velvadeck'\n", 0), 0u);

  std::string german = HelpText(Texts(7), 7);
  // Slot 24's trailing colon is dropped in the help.
  EXPECT_NE(german.find("Programm in diesem Ordner installieren\n"), std::string::npos);
  // The other options follow the language number, so 7 gives German wording and no English.
  EXPECT_NE(german.find("ohne Fenster installieren"), std::string::npos);
  EXPECT_EQ(german.find("install without a window"), std::string::npos);
}

TEST(InstallCommands, WrongArgumentCountShowsTheUsage) {
  std::ostringstream out, err;
  EXPECT_EQ(RunInstallCommand({"--extract-only"}, out, err), 2);
  // The usage line must match exactly, with a trailing newline.
  EXPECT_EQ(err.str(), "usage: install --extract-only FOLDER\n");
}

}  // namespace
