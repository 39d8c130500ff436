// The real program with --headless: deliberate faults from its script are
// reported on standard error and the frame loop goes on to the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/os/process.h"
#include "tests/support/temp_folder.h"

namespace {

namespace os = velva::os;

// Runs velvadeck in a fresh folder (it writes its preferences there) with its
// standard output and error captured.
os::ProcessResult RunProgram(const std::string& script) {
  velva::testing::TempFolder folder("crash_e2e_");
  velva::testing::WriteFile(folder / "script.txt", script);
  os::ProcessCommand command;
  const std::string program = std::filesystem::absolute(VELVADECK_PROGRAM).make_preferred().string();
  command.arguments = {program, "--headless", "--script", (folder / "script.txt").string()};
  command.workingFolder = folder.path().string();
  command.output = os::ChildStream::Capture;
  command.errors = os::ChildStream::Capture;
  return os::RunProcess(command);
}

std::string WithoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(HeadlessFault, ScriptedFaultsAreReportedAndTheGameGoesOn) {
  os::ProcessResult run = RunProgram(
      "frames 2\nfault access\nframes 2\nfault divide\nframes 1\nfault exception\nframes 1\nstate\n");
  const std::string& out = run.output;
  const std::string err = WithoutCarriageReturns(run.errors);  // Windows writes text with CR LF

  ASSERT_TRUE(run.started) << run.startError;
  ASSERT_TRUE(run.end.exited) << err;
  EXPECT_EQ(run.end.exitCode, 0) << err;
  EXPECT_EQ(Count(err, "Run-time error:\n"), 3u) << err;
  size_t access = err.find("Run-time error:\n0xC0000005\n\tAccess violation");
  size_t divide = err.find("Run-time error:\n0xC0000094\n\tInteger division by zero\n");
  size_t thrown = err.find("Run-time error:\n0xE06D7363\n\tDeliberate test error\n");
  ASSERT_NE(access, std::string::npos) << err;
  ASSERT_NE(divide, std::string::npos) << err;
  ASSERT_NE(thrown, std::string::npos) << err;
  EXPECT_LT(access, divide);
  EXPECT_LT(divide, thrown);
  // The fault lies in the program's own code, so its source line is known.
  EXPECT_NE(err.find("Modul:\tgame/crash/crash_guard.cpp\n"), std::string::npos) << err;
  EXPECT_EQ(err.find("Line:\t0\nModul:\tgame/crash"), std::string::npos) << err;
  EXPECT_EQ(out.rfind("{\"game\":\"FreeCell\"", 0), 0u) << "the script ran to its end: " << out;
}

}  // namespace
