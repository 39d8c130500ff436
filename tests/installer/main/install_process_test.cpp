// The install program as a process without a display, on packages built with
// the package tool: "/Q" declines the tasks' questions and the
// already-running warning and says so; SIGTERM, SIGHUP and SIGINT end the
// run at once, with its hook program, its script and the temporary setup
// folder gone (and an interrupted installation taken back).
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "tests/setup_common/test_environment.h"
#include "tools/pack/dvpack_cli.h"

extern char** environ;

namespace fs = std::filesystem;
namespace sandbox = velva::setup::testing;
using Clock = std::chrono::steady_clock;

namespace {

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// True once `done` holds, looked at every 20 ms for `seconds`.
bool Await(double seconds, const std::function<bool()>& done) {
  for (auto end = Clock::now() + std::chrono::milliseconds(int(seconds * 1000)); Clock::now() < end; Pause(20))
    if (done()) return true;
  return done();
}

class InstallProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    env_.Unset("DISPLAY");
    target_ = env_.Root() + "/Games/Tool";
  }
  void TearDown() override {
    for (pid_t pid : started_) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }

  // setup.ini and the other payload files, with a setup.pck of the program
  // files, appended to the install program.
  std::string Build(const std::string& setupIni, const std::vector<std::pair<std::string, std::string>>& payload = {},
                    bool store = false) {
    const std::string root = env_.Root();
    env_.WriteFile("program/Tool.exe", "#!/bin/sh\necho tool\n");
    env_.WriteFile("payload/setup.ini", setupIni);
    for (const auto& [name, bytes] : payload) {
      std::string path = env_.WriteFile("payload/" + name, bytes);
      fs::permissions(path, fs::perms::owner_all);
    }
    std::ostringstream out, err;
    EXPECT_EQ(velva::pack::RunDvpack({"create", root + "/payload/setup.pck", root + "/program"}, out, err), 0)
        << err.str();
    const std::string program = root + "/setup-tool";
    std::vector<std::string> args = {"installer", "--stub", INSTALL_PROGRAM, "--payload", root + "/payload",
                                     "-o", program};
    if (store) args.push_back("--store");
    EXPECT_EQ(velva::pack::RunDvpack(args, out, err), 0)
        << err.str();
    return program;
  }

  // The configuration of a package whose program is `program`.exe. The
  // signal tests name a program of their own: a test that runs beside them
  // keeps a "Tool.exe" running, which would stop them at the already-running
  // check.
  static std::string Ini(const std::string& extra = "", const std::string& program = "Tool") {
    return "[Info]\nTitel=Tool\n[Settings]\nProgExe=" + program + ".exe\n[Task]\nStartMenu=0\nDesktop=0\n" +
           extra;
  }

  // Starts the program with its standard error in a file.
  pid_t Start(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    errors_ = env_.Root() + "/stderr.txt";
    posix_spawn_file_actions_addopen(&actions, 2, errors_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    started_.push_back(pid);
    return pid;
  }

  // The wait status once the process ended within `seconds`, else -1.
  int AwaitEnd(pid_t pid, double seconds) {
    int status = -1;
    bool ended = Await(seconds, [&] { return waitpid(pid, &status, WNOHANG) == pid; });
    if (ended) std::erase(started_, pid);
    return ended ? status : -1;
  }

  std::string Errors() const { return sandbox::ReadWholeFile(errors_); }

  // The setup folders in $TMPDIR.
  size_t SetupFolders() const {
    size_t count = 0;
    std::error_code error;
    for (auto it = fs::directory_iterator(env_.Root() + "/tmp", error); it != fs::directory_iterator(); ++it)
      ++count;
    return count;
  }

  sandbox::TestEnvironment env_;
  std::string target_, errors_;
  std::vector<pid_t> started_;
};

TEST_F(InstallProcess, QuietWithoutDisplayDeclinesTheTasksQuestionsAndSaysSo) {
  const std::string program = Build(
      Ini("[UserTask]\nNumber=2\nTask1=5|extra.txt|extra.txt|%InstallDir%\nTask2=10|Tool.exe|vdk|Tool deck|-1||1\n"),
      {{"extra.txt", "new"}});
  env_.WriteFile("Games/Tool/extra.txt", "old");
  EXPECT_EQ(AwaitEnd(Start(program, {"/Q", "/P:" + target_}), 30), 0) << Errors();
  EXPECT_EQ(sandbox::ReadWholeFile(target_ + "/extra.txt"), "old");
  const std::string errors = Errors();
  EXPECT_NE(errors.find("extra.txt? -> No: the existing file is kept"), std::string::npos) << errors;
  size_t question = errors.find("Associate File Extension '*.vdk' with the program?");
  EXPECT_NE(question, std::string::npos) << errors;
  EXPECT_EQ(errors.find("-> No\n", question), errors.find('\n', question) - 5) << errors;
  EXPECT_EQ(sandbox::ReadWholeFile(env_.Home() + "/.config/mimeapps.list").find("vdk"), std::string::npos);
  EXPECT_EQ(SetupFolders(), 0u);

  // The program runs: nothing is installed over it.
  fs::remove_all(target_);
  const std::string running = env_.Root() + "/running/Tool.exe";
  fs::create_directories(env_.Root() + "/running");
  fs::copy_file("/bin/sleep", running);
  pid_t tool = Start(running, {"30"});
  EXPECT_EQ(AwaitEnd(Start(program, {"/Q", "/P:" + target_}), 30), 1 << 8);
  EXPECT_NE(Errors().find("Then press OK! -> Cancel"), std::string::npos) << Errors();
  EXPECT_FALSE(fs::exists(target_));
  EXPECT_EQ(SetupFolders(), 0u);
  kill(tool, SIGKILL);
}

TEST_F(InstallProcess, ASignalEndsTheRunningHookAndRemovesTheSetupFolder) {
  const std::string pidFile = env_.Root() + "/hook.pid";
  const std::string program =
      Build(Ini("", "Signalled"), {{"BeforeDV.exe", "#!/bin/sh\necho $$ > '" + pidFile + "'\nexec sleep 30\n"}});
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    fs::remove(pidFile);
    pid_t install = Start(program, {"/Q", "/P:" + target_});
    ASSERT_TRUE(Await(10, [&] { return !sandbox::ReadWholeFile(pidFile).empty(); })) << Errors();
    Pause(100);
    const pid_t hook = std::stoi(sandbox::ReadWholeFile(pidFile));
    auto sent = Clock::now();
    kill(install, signal);
    int status = AwaitEnd(install, 5);
    EXPECT_LT(Clock::now() - sent, std::chrono::seconds(2)) << strsignal(signal);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << strsignal(signal) << " " << status;
    EXPECT_NE(kill(hook, 0), 0) << "the hook still runs after " << strsignal(signal);
    EXPECT_EQ(SetupFolders(), 0u) << strsignal(signal);
    EXPECT_FALSE(fs::exists(target_));
  }
}

TEST_F(InstallProcess, ASignalDuringTheScriptEndsAtOnceAndTakesTheInstallationBack) {
  const std::string program = Build(Ini("ScriptFile=setup.js\n", "Signalled"), {{"setup.js", "for (;;) {}\n"}});
  pid_t install = Start(program, {"/Q", "/P:" + target_});
  ASSERT_TRUE(Await(10, [&] { return fs::exists(target_ + "/Tool.exe"); }));
  Pause(1000);  // the script runs
  auto sent = Clock::now();
  kill(install, SIGTERM);
  int status = AwaitEnd(install, 25);
  EXPECT_LT(Clock::now() - sent, std::chrono::seconds(3)) << "waited for the script's time limit";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_FALSE(fs::exists(target_ + "/Tool.exe")) << "the interrupted installation stayed";
  EXPECT_EQ(SetupFolders(), 0u);
}

TEST_F(InstallProcess, ASignalWhileALargePackageIsUnpackedRemovesTheSetupFolder) {
  const std::string half(50u << 20, 'x');
  const std::string program = Build(Ini("", "Signalled"), {{"data1.bin", half}, {"data2.bin", half}}, true);
  pid_t install = Start(program, {"/Q", "/P:" + target_});
  ASSERT_TRUE(Await(10, [&] { return SetupFolders() > 0; }));
  Pause(50);
  kill(install, SIGTERM);
  int status = AwaitEnd(install, 5);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_EQ(SetupFolders(), 0u);
  EXPECT_FALSE(fs::exists(target_));
}

}  // namespace
