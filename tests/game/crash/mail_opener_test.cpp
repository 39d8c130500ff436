/*
 * Checks that OpenMailLink passes a mailto link to xdg-open as one argument, exactly as given. The
 * fixture puts a shell script named xdg-open in a fresh temporary folder at the front of PATH. The
 * script writes each argument on its own line to a temporary file and then renames it, so
 * ReceivedArguments sees either no file or the complete list.
 */
#include "game/crash/mail_opener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/os/environment.h"

using namespace velva::game;

namespace {

namespace fs = std::filesystem;

// A stand-in xdg-open first on PATH that writes its arguments, one a line.
class FakeOpener : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("crash_mail_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(folder_);
    std::ofstream(folder_ / "xdg-open")
        << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args.tmp\"\n"
           "mv \"$0.args.tmp\" \"$0.args\"\n";
    // owner_all includes execute permission, so the PATH lookup can run the script.
    fs::permissions(folder_ / "xdg-open", fs::perms::owner_all);
    oldPath_ = velva::os::EnvironmentText("PATH");
    velva::os::SetEnvironmentVariable("PATH", folder_.string() + ":" + oldPath_);
  }
  void TearDown() override {
    velva::os::SetEnvironmentVariable("PATH", oldPath_);
    fs::remove_all(folder_);
  }
  // The arguments the stand-in received; "" if it never ran.
  std::string ReceivedArguments() {
    fs::path args = folder_ / "xdg-open.args";
    // Polls about 5 seconds in 10 ms steps, because the script may finish after OpenMailLink has
    // returned.
    for (int i = 0; i < 500 && !fs::exists(args); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream file(args);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  fs::path folder_;
  std::string oldPath_;
};

TEST_F(FakeOpener, LinkArrivesAsOneUnchangedArgument) {
  // The quotes, ; and $(...) would split the link or run commands if it went through a shell. The
  // check expects them back literally.
  const std::string link =
      "mailto:a@b?subject=Error Description&body=Line:3%0AModul:x'; touch /tmp/no $(id) \"q\"";
  ASSERT_TRUE(OpenMailLink(link));
  EXPECT_EQ(ReceivedArguments(), link + "\n");
}

}  // namespace
