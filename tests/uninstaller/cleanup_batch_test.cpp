// "~~uninst.bat": its lines (plain ASCII, no path in them), and the paths
// handed over in its environment exactly as they are, spaces, "%", "&", "!"
// and non-ASCII letters included.
#include "uninstaller/cleanup_batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace velva::uninstaller;

namespace {

// Turns the change list into a name-to-value map so a whole environment can be compared at once; a
// change without a value shows as "<removed>", and a later change of the same name overwrites an
// earlier one.
std::map<std::string, std::string> AsMap(const std::vector<velva::os::EnvironmentChange>& changes) {
  std::map<std::string, std::string> variables;
  for (const auto& change : changes) variables[change.name] = change.value.value_or("<removed>");
  return variables;
}

// The del/if exist/goto loop keeps retrying until the program file is gone. The batch's own
// deletion and its folder's removal share the last line, because cmd reads a batch file line by
// line and cannot read more lines once the file is deleted.
TEST(CleanupBatch, WaitsDeletesRemovesTheFoldersAndItselfInPlainAscii) {
  const std::string text = CleanupBatchText(true);
  EXPECT_EQ(text,
            "@echo off\r\n"
            "setlocal EnableExtensions DisableDelayedExpansion\r\n"
            "cd /D \"%SystemRoot%\"\r\n"
            ":DeleteFile\r\n"
            "del \"%VelvaUninstallProgram%\" >nul 2>&1\r\n"
            "if exist \"%VelvaUninstallProgram%\" goto DeleteFile\r\n"
            "rd \"%VelvaUninstallFolder%\" >nul 2>&1\r\n"
            "del \"%VelvaUninstallBatch%\" >nul 2>&1 & rd \"%VelvaUninstallBatchFolder%\" >nul 2>&1 & exit\r\n");
  EXPECT_EQ(CleanupBatchText(false).find("rd \"%VelvaUninstallFolder%"), std::string::npos) << "no folder to remove";
  for (bool folder : {true, false}) {
    const std::string lines = CleanupBatchText(folder);
    // Each byte must be below 0x80, with the folder line or without it.
    EXPECT_TRUE(std::all_of(lines.begin(), lines.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
  }
}

TEST(CleanupBatch, PathsTravelInTheEnvironmentAsTheyAre) {
  // Holds "&", "%", "!", spaces and non-ASCII letters, which travel only through the environment.
  const std::string folder = "C:\\Spiele\\K\xC3\xA4rtchen & Co 100%!\\";
  const std::string batchFolder = "C:\\Users\\J\xC3\xBCrgen\\Temp\\velva-uninstall-0123456789abcdef\\";
  const auto variables = AsMap(CleanupBatchEnvironment(folder + "Uninstall.exe", folder, batchFolder));
  // Both folder variables lose their trailing backslash; the batch path is the batch folder plus
  // "~~uninst.bat".
  EXPECT_EQ(variables, (std::map<std::string, std::string>{
                           {"VelvaUninstallProgram", folder + "Uninstall.exe"},
                           {"VelvaUninstallFolder", "C:\\Spiele\\K\xC3\xA4rtchen & Co 100%!"},
                           {"VelvaUninstallBatch", batchFolder + "~~uninst.bat"},
                           {"VelvaUninstallBatchFolder", batchFolder.substr(0, batchFolder.size() - 1)}}));
  // An empty folder sets no folder variable.
  EXPECT_EQ(AsMap(CleanupBatchEnvironment("C:\\a\\u.exe", "", "C:\\T\\b\\")).count("VelvaUninstallFolder"), 0u);
}

// Each case has a quote, CR or LF in a path, or an empty program or batch folder; any one of these
// must give no changes at all.
TEST(CleanupBatch, NamesNoCommandLineCanHoldGiveNoEnvironment) {
  const struct {
    const char* program;
    const char* folder;
    const char* batchFolder;
  } cases[] = {
      {"C:\\a\"b\\u.exe", "C:\\a\"b\\", "C:\\T\\b\\"},
      {"C:\\a\r\nexit\\u.exe", "C:\\a\\", "C:\\T\\b\\"},
      {"C:\\a\\u.exe", "C:\\a\nb\\", "C:\\T\\b\\"},
      {"C:\\a\\u.exe", "C:\\a\\", "C:\\T\"\\b\\"},
      {"", "C:\\a\\", "C:\\T\\b\\"},
      {"C:\\a\\u.exe", "C:\\a\\", ""},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(CleanupBatchEnvironment(c.program, c.folder, c.batchFolder).empty())
        << c.program << " | " << c.folder << " | " << c.batchFolder;
}

}  // namespace
