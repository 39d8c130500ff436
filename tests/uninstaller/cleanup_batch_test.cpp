// "~~uninst.bat": its place in the temporary folder, its lines (plain ASCII,
// no path in them), and the paths handed over in its environment exactly as
// they are, spaces, "%", "&", "!" and non-ASCII letters included.
#include "uninstaller/cleanup_batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace velva::uninstaller;

namespace {

std::map<std::string, std::string> AsMap(const std::vector<velva::os::EnvironmentChange>& changes) {
  std::map<std::string, std::string> variables;
  for (const auto& change : changes) variables[change.name] = change.value.value_or("<removed>");
  return variables;
}

TEST(CleanupBatch, LiesInTheTemporaryFolder) {
  EXPECT_EQ(CleanupBatchPath("C:\\Users\\J\xC3\xBCrgen\\AppData\\Local\\Temp\\"),
            "C:\\Users\\J\xC3\xBCrgen\\AppData\\Local\\Temp\\~~uninst.bat");
  EXPECT_EQ(CleanupBatchPath(""), "");
}

TEST(CleanupBatch, WaitsDeletesRemovesTheFolderAndItselfInPlainAscii) {
  const std::string text = CleanupBatchText(true);
  EXPECT_EQ(text,
            "@echo off\r\n"
            "setlocal EnableExtensions DisableDelayedExpansion\r\n"
            ":DeleteFile\r\n"
            "del \"%VelvaUninstallProgram%\" >nul 2>&1\r\n"
            "if exist \"%VelvaUninstallProgram%\" goto DeleteFile\r\n"
            "rd \"%VelvaUninstallFolder%\" >nul 2>&1\r\n"
            "del \"%VelvaUninstallBatch%\" >nul 2>&1\r\n"
            "exit\r\n");
  EXPECT_EQ(CleanupBatchText(false).find("rd "), std::string::npos) << "no folder to remove";
  for (bool folder : {true, false}) {
    const std::string lines = CleanupBatchText(folder);
    EXPECT_TRUE(std::all_of(lines.begin(), lines.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
  }
}

TEST(CleanupBatch, PathsTravelInTheEnvironmentAsTheyAre) {
  const std::string folder = "C:\\Spiele\\K\xC3\xA4rtchen & Co 100%!\\";
  const auto variables = AsMap(CleanupBatchEnvironment(folder + "Uninstall.exe", folder, "C:\\Temp\\~~uninst.bat"));
  EXPECT_EQ(variables, (std::map<std::string, std::string>{
                           {"VelvaUninstallProgram", folder + "Uninstall.exe"},
                           {"VelvaUninstallFolder", "C:\\Spiele\\K\xC3\xA4rtchen & Co 100%!"},
                           {"VelvaUninstallBatch", "C:\\Temp\\~~uninst.bat"}}));
  EXPECT_EQ(AsMap(CleanupBatchEnvironment("C:\\a\\u.exe", "", "C:\\T\\b.bat")).count("VelvaUninstallFolder"), 0u);
}

TEST(CleanupBatch, NamesNoCommandLineCanHoldGiveNoEnvironment) {
  const struct {
    const char* program;
    const char* folder;
    const char* batch;
  } cases[] = {
      {"C:\\a\"b\\u.exe", "C:\\a\"b\\", "C:\\T\\~~uninst.bat"},
      {"C:\\a\r\nexit\\u.exe", "C:\\a\\", "C:\\T\\~~uninst.bat"},
      {"C:\\a\\u.exe", "C:\\a\nb\\", "C:\\T\\~~uninst.bat"},
      {"", "C:\\a\\", "C:\\T\\~~uninst.bat"},
      {"C:\\a\\u.exe", "C:\\a\\", ""},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(CleanupBatchEnvironment(c.program, c.folder, c.batch).empty()) << c.program << " | " << c.folder;
}

}  // namespace
