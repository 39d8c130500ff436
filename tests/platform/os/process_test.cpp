// Child processes: argument vectors, working folder, environment, captured
// output, exit codes, time-outs, functions in a child, detached starts, and
// waits that a caught termination request ends.
#include "platform/os/process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "platform/os/environment.h"
#include "platform/os/termination.h"
#include "tests/support/temp_folder.h"

using namespace velva::os;
using velva::testing::ReadFile;
using velva::testing::TempFolder;

namespace {

namespace fs = std::filesystem;

ProcessCommand Shell(const std::string& script) {
  ProcessCommand command;
  // With sh -c, the word after the script becomes $0 ("sh") and the last two become $1 and $2.
  // These hold shell metacharacters, so any re-parsing by a shell would change them.
  command.arguments = {"/bin/sh", "-c", script, "sh", "one arg; $(id)", "*"};
  command.output = ChildStream::Capture;
  command.errors = ChildStream::Capture;
  return command;
}

TEST(Process, ArgumentsArriveUnchangedAndBothStreamsAreCaptured) {
  // printf '%s|' prints each positional argument followed by a bar, so the output shows exactly
  // where each argument begins and ends.
  ProcessResult r = RunProcess(Shell("printf '%s|' \"$@\"; echo oops >&2; exit 3"));
  ASSERT_TRUE(r.started) << r.startError;
  EXPECT_TRUE(r.end.ended);
  EXPECT_TRUE(r.end.exited);
  EXPECT_EQ(r.end.exitCode, 3);
  EXPECT_FALSE(r.timedOut);
  // "$(id)" and "*" arrive as literal text, so no command substitution or globbing took place.
  EXPECT_EQ(r.output, "one arg; $(id)|*|");
  EXPECT_EQ(r.errors, "oops\n");
}

TEST(Process, WorkingFolderAndEnvironmentChanges) {
  TempFolder tmp;
  // The variable is set in the parent so the nullopt entry below can show it being removed for the
  // child only.
  ASSERT_TRUE(SetEnvironmentVariable("VELVA_PROCESS_GONE", "still here"));
  ProcessCommand command = Shell("pwd; echo \"$VELVA_PROCESS_NEW\"; echo \"${VELVA_PROCESS_GONE-unset}\"");
  command.workingFolder = tmp.path().string();
  command.environment = {{"VELVA_PROCESS_NEW", "a b"}, {"VELVA_PROCESS_GONE", std::nullopt}};
  ProcessResult r = RunProcess(command);
  // The variable is removed right after the run so it does not leak into later tests.
  UnsetEnvironmentVariable("VELVA_PROCESS_GONE");
  // The temporary folder is canonicalised because pwd prints the resolved path, which may differ
  // from one that passes through a link.
  EXPECT_EQ(r.output, fs::canonical(tmp.path()).string() + "\na b\nunset\n");

  // A variable name containing '=' makes the start fail before any child runs.
  command.environment = {{"BAD=NAME", "x"}};
  EXPECT_FALSE(RunProcess(command).started);
  command.environment.clear();
  command.workingFolder = (tmp / "missing").string();
  EXPECT_FALSE(RunProcess(command).started);
}

TEST(Process, ProgramsAreFoundOnlyWhereAsked) {
  ProcessCommand bare;
  bare.arguments = {"sh", "-c", "exit 0"};
  ProcessResult refused = RunProcess(bare);
  // Without searchPath, a bare program name is refused, and the error text says the path is not
  // absolute.
  EXPECT_FALSE(refused.started) << "a bare name needs the search path";
  EXPECT_NE(refused.startError.find("not absolute"), std::string::npos) << refused.startError;
  bare.searchPath = true;
  EXPECT_TRUE(RunProcess(bare).end.exited);
  ProcessCommand relative;
  relative.arguments = {"./sh"};
  relative.searchPath = true;
  // Even with searchPath, a relative path that contains a slash is refused.
  EXPECT_FALSE(RunProcess(relative).started);
  ProcessCommand missing;
  missing.arguments = {"/nonexistent/program"};
  EXPECT_FALSE(RunProcess(missing).started);
  // An empty argument vector has no program to start.
  EXPECT_FALSE(RunProcess(ProcessCommand{}).started);
}

TEST(Process, TimeOutKillsAndKillEndsAtOnce) {
  auto start = std::chrono::steady_clock::now();
  // exec makes sleep the child itself, so the kill on time-out reaches the process that holds the
  // output pipe.
  ProcessResult r = RunProcess(Shell("echo started; exec sleep 30"), 300);
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(r.timedOut);
  EXPECT_TRUE(r.end.ended);
  EXPECT_FALSE(r.end.exited);
  EXPECT_EQ(r.output, "started\n") << "what came before the time-out is kept";
  // The 10 s bound is far below sleep's 30 s, so passing shows the child was killed rather than
  // allowed to finish.
  EXPECT_LT(took, std::chrono::seconds(10));

  // yes writes without end, so the time-out has to fire even while output is still being drained.
  ProcessResult endless = RunProcess(Shell("exec yes"), 300);
  EXPECT_TRUE(endless.timedOut) << "a child that never stops writing still times out";

  Process process;
  ASSERT_TRUE(process.Start(Shell("exec sleep 30")));
  // Wait(50) returns false because the child is still running after 50 ms.
  EXPECT_FALSE(process.Wait(50));
  EXPECT_TRUE(process.Running());
  EXPECT_TRUE(process.Kill());
  EXPECT_FALSE(process.Running());
  EXPECT_FALSE(process.Kill()) << "an ended child is not killed again";
}

TEST(Process, CaptureStopsAtItsLimitWithoutBlockingTheChild) {
  // head writes 300000 bytes, far past the 1000-byte limit. If the parent stopped reading at the
  // limit, the child would block on a full pipe, never write "done", and the 20 s time-out would
  // fire.
  ProcessCommand command = Shell("head -c 300000 /dev/zero; echo done >&2");
  command.maxCapturedBytes = 1000;
  ProcessResult r = RunProcess(command, 20000);
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.output.size(), 1000u);
  EXPECT_EQ(r.errors, "done\n");
}

TEST(Process, FunctionInAChildReturnsItsCodeAndOutputOrIsKilled) {
  ProcessCommand streams;
  streams.output = ChildStream::Capture;
  int parentValue = 41;
  // The lambda runs in the child on its own copy of parentValue, so the child prints 42 while the
  // parent keeps 41.
  ProcessResult r = RunFunctionInChild([&] {
    std::printf("child sees %d\n", ++parentValue);
    return 7;
  }, 10000, streams);
  EXPECT_TRUE(r.end.exited);
  EXPECT_EQ(r.end.exitCode, 7);
  EXPECT_EQ(r.output, "child sees 42\n");
  EXPECT_EQ(parentValue, 41) << "the child works on its own copy";

  ProcessResult endless = RunFunctionInChild([] {
    for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // This unreachable return gives the lambda an int return type.
    return 0;
  }, 200);
  EXPECT_TRUE(endless.timedOut);
  EXPECT_FALSE(endless.end.exited);

  // The return type is spelled out because the body only throws.
  ProcessResult threw = RunFunctionInChild([]() -> int { throw 1; }, 10000);
  EXPECT_EQ(threw.end.exitCode, kChildFunctionThrew);
}

TEST(Process, DetachedStartRunsOnItsOwn) {
  TempFolder tmp;
  ProcessCommand command;
  // The script writes out.tmp and then renames it, so the polling loop never reads a half-written
  // out.
  command.arguments = {"/bin/sh", "-c", "echo \"$1\" > \"$2.tmp\" && mv \"$2.tmp\" \"$2\"", "sh", "x y",
                       (tmp / "out").string()};
  ASSERT_TRUE(StartDetached(command));
  // The loop polls up to 500 times with 10 ms between checks, about 5 s in all.
  for (int i = 0; i < 500 && !fs::exists(tmp / "out"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(ReadFile(tmp / "out"), "x y\n");
  command.arguments = {"no-such-program-anywhere"};
  command.searchPath = true;
  // A program not found on the search path makes StartDetached return false, so the caller still
  // learns of the failure.
  EXPECT_FALSE(StartDetached(command));
}

TEST(Process, ACaughtTerminationRequestEndsOnlyTheWaitsThatAskForIt) {
  // The catcher is installed first so that the SIGHUP sent below is caught and recorded instead of
  // ending the test program.
  TerminationCatcher catcher;
  ProcessCommand sleeper;
  sleeper.arguments = {"/bin/sleep", "0.5"};
  ProcessCommand ending = sleeper;
  ending.arguments = {"/bin/sleep", "20"};
  ending.endOnTermination = true;
  // After 200 ms the thread sends SIGHUP to this process while RunProcess is still waiting on the
  // 20 s sleep.
  std::thread requester([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(getpid(), SIGHUP);
  });
  auto start = std::chrono::steady_clock::now();
  ProcessResult ended = RunProcess(ending, 30000);
  requester.join();
  // Ending well under 20 s shows the wait stopped on the request rather than at the child's own
  // end.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_TRUE(catcher.Requested());
  EXPECT_TRUE(ended.end.ended);
  EXPECT_FALSE(ended.end.exited);  // killed
  // A wait that did not ask runs to the child's end.
  ProcessResult waited = RunProcess(sleeper, 30000);
  EXPECT_TRUE(waited.end.exited);
  EXPECT_EQ(waited.end.exitCode, 0);
}

}  // namespace
