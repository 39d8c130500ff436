// Functions run in a child process by name, on every system: the arguments
// arrive whole (non-ASCII too), the result is the exit code, output is
// captured, an endless child is ended after its time, a throwing or unknown
// function gives its own code. This file's main lets the program serve as
// its own child.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <thread>

#include "platform/os/process.h"

using namespace velva::os;

namespace {

int EchoArguments(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) std::cout << "[" << argument << "]";
  std::cout.flush();
  std::cerr << "count " << arguments.size();
  return int(arguments.size()) + 40;
}

int Endless(const std::vector<std::string>&) {
  for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

int Throws(const std::vector<std::string>&) { throw 1; }

const bool registered = RegisterChildFunction("test-echo", &EchoArguments) &&
                        RegisterChildFunction("test-endless", &Endless) &&
                        RegisterChildFunction("test-throws", &Throws);

ProcessCommand Captured() {
  ProcessCommand streams;
  streams.output = ChildStream::Capture;
  streams.errors = ChildStream::Capture;
  return streams;
}

TEST(NamedChildFunction, ArgumentsArriveWholeAndTheResultIsTheExitCode) {
  ASSERT_TRUE(registered);
  const std::vector<std::string> arguments = {"plain", "two words", "", "say \"hi\"", "C:\\dir\\",
                                              "\xC3\xA4\xE2\x82\xAC"};
  ProcessResult r = RunNamedFunctionInChild("test-echo", arguments, 60000, Captured());
  ASSERT_TRUE(r.started) << r.startError;
  EXPECT_TRUE(r.end.exited);
  EXPECT_EQ(r.end.exitCode, 46);
  EXPECT_EQ(r.output, "[plain][two words][][say \"hi\"][C:\\dir\\][\xC3\xA4\xE2\x82\xAC]");
  EXPECT_EQ(r.errors, "count 6");
}

TEST(NamedChildFunction, EndlessChildrenAreEndedAndFailuresHaveTheirCodes) {
  auto start = std::chrono::steady_clock::now();
  ProcessResult endless = RunNamedFunctionInChild("test-endless", {}, 500);
  EXPECT_TRUE(endless.timedOut);
  EXPECT_FALSE(endless.end.exited);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));

  ProcessResult threw = RunNamedFunctionInChild("test-throws", {}, 60000);
  EXPECT_EQ(threw.end.exitCode, kChildFunctionThrew);

  ProcessResult unknown = RunNamedFunctionInChild("no-such-function", {}, 60000);
  EXPECT_FALSE(unknown.started);
  EXPECT_NE(unknown.startError.find("no-such-function"), std::string::npos);
}

}  // namespace

int main(int argc, char** argv) {
  RunChildFunctionIfAsked(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
