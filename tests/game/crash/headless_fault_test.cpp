// The real program with --headless: deliberate faults from its script are
// reported on standard error and the frame loop goes on to the end.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Runs velvadeck in `folder` (it writes its preferences there); returns the
// exit status, or -1 when it could not be started.
int RunProgram(const fs::path& folder, const std::string& script) {
  std::string program = VELVADECK_PROGRAM, headless = "--headless", scriptFlag = "--script",
              scriptPath = (folder / "script.txt").string();
  std::ofstream(scriptPath) << script;
  char* argv[] = {program.data(), headless.data(), scriptFlag.data(), scriptPath.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (folder / "out.txt").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (folder / "err.txt").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t child = -1;
  int failed = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (failed != 0 || waitpid(child, &status, 0) != child) return -1;
  return status;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(HeadlessFault, ScriptedFaultsAreReportedAndTheGameGoesOn) {
  fs::path folder = fs::temp_directory_path() / ("crash_e2e_" + std::to_string(getpid()));
  fs::create_directories(folder);
  int status = RunProgram(folder,
                          "frames 2\nfault access\nframes 2\nfault divide\nframes 1\n"
                          "fault exception\nframes 1\nstate\n");
  std::string out = ReadAll(folder / "out.txt"), err = ReadAll(folder / "err.txt");
  fs::remove_all(folder);

  ASSERT_TRUE(WIFEXITED(status)) << err;
  EXPECT_EQ(WEXITSTATUS(status), 0) << err;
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
