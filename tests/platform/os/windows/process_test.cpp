// Child processes on Windows: the command line carries every argument
// unchanged, streams are captured, the working folder and environment
// changes arrive, time-outs kill.
#include "platform/os/process.h"

#include <gtest/gtest.h>

#include "platform/os/environment.h"
#include "platform/os/program_path.h"
#include "tests/support/temp_folder.h"

using namespace velva::os;
using velva::testing::TempFolder;

namespace {

// Starts each command with the helper child program, followed by the test's own arguments, and
// captures both its output and its error stream so the test can compare them.
ProcessCommand Child(std::vector<std::string> arguments) {
  ProcessCommand command;
  command.arguments = {ProgramFolder() + "os_test_child.exe"};  // built beside the tests
  command.arguments.insert(command.arguments.end(), arguments.begin(), arguments.end());
  command.output = ChildStream::Capture;
  command.errors = ChildStream::Capture;
  return command;
}

TEST(WindowsProcess, ArgumentsArriveUnchangedAndBothStreamsAreCaptured) {
  // Spaces, quotes, backslashes before quotes and at the end, empty, non-ASCII.
  const std::vector<std::string> awkward = {
      "plain", "two words", "", "say \"hi\"", "C:\\dir\\", "a\\\\\"b", "\\\\server\\share", "*", "Grüße €"};
  // The child's first argument picks what it does; "echo" is followed by the awkward arguments
  // exactly as they should arrive.
  std::vector<std::string> arguments = {"echo"};
  arguments.insert(arguments.end(), awkward.begin(), awkward.end());
  // The second argument to RunProcess is a time limit; the tests in this file pass 300 to make a
  // sleeping child time out.
  ProcessResult r = RunProcess(Child(arguments), 30000);
  ASSERT_TRUE(r.started) << r.startError;
  EXPECT_TRUE(r.end.exited);
  // The echo mode is expected to exit with 3 and to write "oops" to its error stream, so one run
  // checks the exit code and both captured streams.
  EXPECT_EQ(r.end.exitCode, 3);
  std::string expected;
  // Each argument is followed by "|", so the empty argument shows up as "||" and cannot vanish
  // unnoticed, for example "plain|two words||say "hi"|...".
  for (const std::string& argument : awkward) expected += argument + "|";
  EXPECT_EQ(r.output, expected);
  EXPECT_EQ(r.errors, "oops\n");
}

TEST(WindowsProcess, WorkingFolderAndEnvironmentChanges) {
  TempFolder tmp;
  // Both variables are set in this process so that the child inherits them; GONE is then removed
  // through a name in different case, and KEPT is left alone.
  ASSERT_TRUE(SetEnvironmentVariable("VELVA_PROCESS_GONE", "still here"));
  ASSERT_TRUE(SetEnvironmentVariable("VELVA_PROCESS_KEPT", "kept"));
  ProcessCommand command = Child({"env", "VELVA_PROCESS_NEW", "velva_process_gone", "VELVA_PROCESS_KEPT"});
  command.workingFolder = tmp.path().string();
  // Names are matched without regard to case, as the system does.
  command.environment = {{"VELVA_PROCESS_NEW", "a b"}, {"Velva_Process_Gone", std::nullopt}};
  ProcessResult r = RunProcess(command, 30000);
  // Unset before the assertions, because a failing ASSERT returns at once and would leave the
  // variables set for later tests.
  UnsetEnvironmentVariable("VELVA_PROCESS_GONE");
  UnsetEnvironmentVariable("VELVA_PROCESS_KEPT");
  ASSERT_TRUE(r.started) << r.startError;
  // One line for each answer: the working folder with a trailing separator, NEW's value, "unset"
  // for the removed variable, and the inherited "kept".
  EXPECT_EQ(r.output, tmp.path().string() + "\\\na b\nunset\nkept\n");

  // A working folder that does not exist must stop the child from starting at all.
  command.workingFolder = (tmp / "missing").string();
  EXPECT_FALSE(RunProcess(command).started);
}

TEST(WindowsProcess, ProgramsAreFoundOnlyWhereAsked) {
  ProcessCommand bare;
  // Without searchPath, a bare name such as "cmd" is not looked up on the search path, so the
  // start fails.
  bare.arguments = {"cmd", "/c", "exit 4"};
  EXPECT_FALSE(RunProcess(bare).started) << "a bare name without searchPath";
  bare.searchPath = true;
  ProcessResult r = RunProcess(bare, 30000);
  ASSERT_TRUE(r.started) << r.startError;
  EXPECT_EQ(r.end.exitCode, 4);
  // With searchPath on, a name that exists nowhere still fails to start instead of giving an exit
  // code.
  bare.arguments = {"no-such-program-velva"};
  EXPECT_FALSE(RunProcess(bare).started);
}

TEST(WindowsProcess, TimeOutKillsAndCaptureStopsAtItsLimit) {
  // The child would sleep far longer than the limit, so it must be ended by the kill: it has
  // ended, but it did not exit by itself.
  ProcessResult slow = RunProcess(Child({"sleep", "20000"}), 300);
  EXPECT_TRUE(slow.started);
  EXPECT_TRUE(slow.timedOut);
  EXPECT_TRUE(slow.end.ended);
  EXPECT_FALSE(slow.end.exited);

  ProcessCommand flood = Child({"flood", "3000000"});
  // 3,000,000 bytes of output against a 1000-byte cap; the excess must still be read and thrown
  // away, or the child would block on the pipe.
  flood.maxCapturedBytes = 1000;
  ProcessResult r = RunProcess(flood, 60000);
  EXPECT_FALSE(r.timedOut) << "the child was not held up by a full pipe";
  EXPECT_EQ(r.end.exitCode, 0);
  // Only the first 1000 bytes are kept, all of them the child's 'x'.
  EXPECT_EQ(r.output, std::string(1000, 'x'));
}

TEST(WindowsProcess, AFunctionCannotRunInAChildHere) {
  // Here RunFunctionInChild reports that nothing started and gives a non-empty reason instead of
  // running the function.
  ProcessResult r = RunFunctionInChild([] { return 0; }, 1000);
  EXPECT_FALSE(r.started);
  EXPECT_FALSE(r.startError.empty());
}

}  // namespace
