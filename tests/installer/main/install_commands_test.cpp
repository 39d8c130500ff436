// The command table: --help lists every option, with the folder options in
// the words of the language file and the rest in English or German; a
// support command with the wrong number of arguments shows its usage.
#include "installer/main/install_commands.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace velva::installer;

namespace {

InstallerTexts Texts(int languageNumber) {
  InstallerTexts t;
  for (int i = 1; i <= kInstallerTextCount; ++i) t[i] = DefaultInstallerText(i, "Velvadeck", "0.15");
  if (languageNumber == 7) t[24] = "Programm in diesem Ordner installieren:";
  return t;
}

TEST(InstallHelp, EveryOptionInTheLanguageOfTheTexts) {
  std::string english = HelpText(Texts(9), 9);
  for (const char* option : {"/Q", "/P:FOLDER", "/S:FOLDER", "/R:N", "/?, --help", "--extract-only",
                             "--show-config", "Install program in this directory\n"})
    EXPECT_NE(english.find(option), std::string::npos) << option;
  EXPECT_EQ(english.rfind("Install 'Velvadeck'\n", 0), 0u);

  std::string german = HelpText(Texts(7), 7);
  EXPECT_NE(german.find("Programm in diesem Ordner installieren\n"), std::string::npos);
  EXPECT_NE(german.find("ohne Fenster installieren"), std::string::npos);
  EXPECT_EQ(german.find("install without a window"), std::string::npos);
}

TEST(InstallCommands, WrongArgumentCountShowsTheUsage) {
  std::ostringstream out, err;
  EXPECT_EQ(RunInstallProgram({"--extract-only"}, out, err), 2);
  EXPECT_EQ(err.str(), "usage: install --extract-only FOLDER\n");
}

}  // namespace
