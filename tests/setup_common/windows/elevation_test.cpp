// The privileged helper on Windows: the program started again elevated, its
// requests over a named pipe. Wine has no elevation prompt, so the tests put
// a plain start (or a declined prompt) in its place: the helper's writes
// land, a declined prompt leaves no elevation, a client that is not the
// started process is turned away, and the helper connects only to a pipe of
// ours.
#include "setup_common/elevation.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/os/program_path.h"
#include "platform/os/special_folders.h"
#include "platform/os/windows/command_line.h"
#include "platform/os/windows/wide_text.h"

using namespace velva::setup;
namespace os = velva::os;
namespace fs = std::filesystem;

namespace {

// Joins the name straight onto ProgramFolder's result with no separator added, so it relies on
// that folder ending in one.
std::string HelperProgram() { return os::ProgramFolder() + "elevation_test_helper.exe"; }

// Starts `program` with no elevation and a command line of the program itself followed by
// `arguments`; the thread handle is closed at once, and the process handle goes to the caller to
// close, or null when the start fails.
HANDLE StartPlain(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<std::string> all = {program};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::wstring line = os::CommandLineOf(all);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  // CreateProcessW may write into the command line it is given, so it gets the wstring's writable
  // buffer rather than a constant one.
  if (!CreateProcessW(os::Wide(program).c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &info))
    return nullptr;
  CloseHandle(info.hThread);
  return info.hProcess;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(fs::u8path(path), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class WindowsElevation : public ::testing::Test {
 protected:
  // One folder per test process under the temporary folder; nothing creates it here, so a test
  // that makes no writes leaves it absent.
  void SetUp() override {
    folder_ = os::SystemFolderPath(os::SystemFolder::Temp) + "velva-elevated-" +
              std::to_string(GetCurrentProcessId()) + "\\";
  }
  // The elevation ends first so the helper lets go of the files; then the watching handle is
  // closed and the folder removed, with errors swallowed by `ec` when it was never made.
  void TearDown() override {
    EndElevation();
    if (seen_) CloseHandle(seen_);
    std::error_code ec;
    fs::remove_all(fs::u8path(folder_), ec);
  }

  // The prompt's stand-in: starts the helper as it is asked to and keeps a
  // handle of its own to watch it.
  os::HelperLaunch PlainLaunch() {
    os::HelperLaunch launch = DefaultHelperLaunch(HelperProgram());
    launch.timeoutMs = 20000;
    // Records what it was asked to start for the checks that follow; `started` leaves through
    // `process`, while the duplicate in seen_ lets the test wait on the helper and read its exit
    // code after EndElevation.
    launch.elevatedStart = [this](const std::string& program, const std::vector<std::string>& arguments,
                                  intptr_t& process) {
      program_ = program;
      arguments_ = arguments;
      HANDLE started = StartPlain(program, arguments);
      if (started == nullptr) return os::HelperStart::Failed;
      DuplicateHandle(GetCurrentProcess(), started, GetCurrentProcess(), &seen_, 0, FALSE, DUPLICATE_SAME_ACCESS);
      process = reinterpret_cast<intptr_t>(started);
      return os::HelperStart::Accepted;
    };
    return launch;
  }

  std::string folder_;
  std::string program_;
  std::vector<std::string> arguments_;
  // Null until a launch succeeds; TearDown closes it only when set.
  HANDLE seen_ = nullptr;
};

TEST_F(WindowsElevation, TheStartedHelperDoesTheWritesOverItsPipeAndEndsWithTheElevation) {
  std::string password = "never used here";
  ASSERT_EQ(BeginElevation("", password, PlainLaunch()), os::HelperStart::Accepted);
  // The password is cleared even though this launch never uses it.
  EXPECT_TRUE(password.empty());
  ASSERT_TRUE(ElevationActive());
  EXPECT_EQ(program_, HelperProgram());
  ASSERT_EQ(arguments_.size(), 2u);
  EXPECT_EQ(arguments_[0], kElevationHelperOption);
  EXPECT_EQ(arguments_[1].rfind("\\\\.\\pipe\\velva-helper-", 0), 0u) << arguments_[1];
  // The random part is 32 characters after the fixed prefix.
  EXPECT_EQ(arguments_[1].size(), std::string("\\\\.\\pipe\\velva-helper-").size() + 32) << "a random name";

  const std::string deep = folder_ + "Maker\\Tool\\";
  EXPECT_TRUE(ElevatedEnsureFolder(deep));
  EXPECT_TRUE(fs::is_directory(fs::u8path(deep)));
  // The length constructor keeps all 14 bytes past the embedded '\0', so the write must carry its
  // length rather than stop at the first zero.
  EXPECT_TRUE(ElevatedWriteFile(deep + "a.txt", std::string("bytes\0and more", 14)));
  EXPECT_EQ(ReadAll(deep + "a.txt"), std::string("bytes\0and more", 14));
  EXPECT_TRUE(ElevatedWriteFile(deep + "a.txt", "replaced"));
  EXPECT_EQ(ReadAll(deep + "a.txt"), "replaced");
  // Larger than one pipe buffer: the transfer goes in pieces.
  const std::string big(300000, 'x');
  std::ofstream(fs::u8path(folder_ + "source.bin"), std::ios::binary) << big;
  EXPECT_TRUE(ElevatedCopyFile(folder_ + "source.bin", deep + "tool.dll"));
  EXPECT_EQ(ReadAll(deep + "tool.dll"), big);
  // A path that names an existing folder makes the write fail.
  EXPECT_FALSE(ElevatedWriteFile(deep, "a folder is no file"));
  // A removal takes a folder and one name inside it; File removes one file, Tree the whole folder
  // below the name.
  EXPECT_TRUE(ElevatedRemove(os::HelperRemoval::File, deep, "a.txt"));
  EXPECT_FALSE(fs::exists(fs::u8path(deep + "a.txt")));
  EXPECT_TRUE(ElevatedRemove(os::HelperRemoval::Tree, folder_, "Maker"));
  EXPECT_FALSE(fs::exists(fs::u8path(folder_ + "Maker")));

  EndElevation();
  EXPECT_FALSE(ElevationActive());
  ASSERT_EQ(WaitForSingleObject(seen_, 10000), WAIT_OBJECT_0) << "the helper ends with the elevation";
  // Starts at 99 so a failed GetExitCodeProcess leaves a value the next check rejects.
  DWORD code = 99;
  GetExitCodeProcess(seen_, &code);
  EXPECT_EQ(code, 0u);
}

TEST_F(WindowsElevation, ADeclinedPromptLeavesNoElevation) {
  os::HelperLaunch launch = DefaultHelperLaunch(HelperProgram());
  int asked = 0;
  // Counts the prompts, so a repeated prompt after the refusal would show.
  launch.elevatedStart = [&](const std::string&, const std::vector<std::string>&, intptr_t&) {
    ++asked;
    return os::HelperStart::Refused;
  };
  std::string password;
  EXPECT_EQ(BeginElevation("", password, launch), os::HelperStart::Refused);
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(ElevationActive());
  // With no helper, each elevated call returns false without touching the disk, so the folder is
  // never created.
  EXPECT_FALSE(ElevatedEnsureFolder(folder_));
  EXPECT_FALSE(ElevatedWriteFile(folder_ + "a.txt", "a"));
  EXPECT_FALSE(ElevatedRemove(os::HelperRemoval::File, folder_, "a.txt"));
  EXPECT_FALSE(fs::exists(fs::u8path(folder_)));
}

// The prompt reports one process while another connects: the connection is
// refused and the reported process ended.
TEST_F(WindowsElevation, AClientThatIsNotTheStartedProcessIsTurnedAway) {
  // The reported process: a helper waiting on a pipe of the test's own.
  const std::wstring decoyName = L"\\\\.\\pipe\\velva-helper-decoy" + std::to_wstring(GetCurrentProcessId());
  // A single-instance pipe of the test's own, kept open until the end so the decoy helper has a
  // pipe to wait on.
  HANDLE decoyPipe = CreateNamedPipeW(decoyName.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096,
                                      4096, 0, nullptr);
  ASSERT_NE(decoyPipe, INVALID_HANDLE_VALUE);
  HANDLE stranger = nullptr;
  os::HelperLaunch launch = DefaultHelperLaunch(HelperProgram());
  launch.timeoutMs = 20000;
  launch.elevatedStart = [&](const std::string& program, const std::vector<std::string>& arguments,
                             intptr_t& process) {
    // The decoy is started first and reported as the started process; the stranger gets the real
    // pipe name.
    HANDLE decoy = StartPlain(program, {kElevationHelperOption, os::Utf8(decoyName)});
    stranger = StartPlain(program, arguments);  // this one connects to the real pipe
    if (decoy == nullptr || stranger == nullptr) return os::HelperStart::Failed;
    DuplicateHandle(GetCurrentProcess(), decoy, GetCurrentProcess(), &seen_, 0, FALSE, DUPLICATE_SAME_ACCESS);
    process = reinterpret_cast<intptr_t>(decoy);
    return os::HelperStart::Accepted;
  };
  std::string password;
  // The mismatch between the reported and the connecting process makes the launch fail as a whole.
  EXPECT_EQ(BeginElevation("", password, launch), os::HelperStart::Failed);
  EXPECT_FALSE(ElevationActive());
  EXPECT_EQ(WaitForSingleObject(seen_, 10000), WAIT_OBJECT_0) << "the reported process is ended";
  ASSERT_NE(stranger, nullptr);
  EXPECT_EQ(WaitForSingleObject(stranger, 10000), WAIT_OBJECT_0) << "the stranger loses its pipe";
  CloseHandle(stranger);
  CloseHandle(decoyPipe);
}

TEST_F(WindowsElevation, TheHelperConnectsOnlyToAPipeOfOurs) {
  // An empty name, a foreign pipe, one that climbs out of the helper prefix with "..", and a
  // well-formed name nobody created: each makes the helper exit with 1.
  for (const std::string& channel : {std::string(), std::string("\\\\.\\pipe\\someone-else"),
                                     std::string("\\\\.\\pipe\\velva-helper-x\\..\\other"),
                                     std::string("\\\\.\\pipe\\velva-helper-nobody-made-this")})
    EXPECT_EQ(RunElevationHelper(channel), 1) << channel;
  // Arguments without the helper option are turned down the same way.
  EXPECT_EQ(RunElevationHelper(std::vector<std::string>{"--something-else", "x"}), 1);
  EXPECT_TRUE(IsElevationHelperCall({kElevationHelperOption, "\\\\.\\pipe\\velva-helper-ab"}));
  // The option must be followed by exactly one channel; a third argument makes it no helper call.
  EXPECT_FALSE(IsElevationHelperCall({kElevationHelperOption, "a", "b"}));
}

TEST_F(WindowsElevation, EndingWithoutAnElevationIsHarmless) {
  // Ending when nothing was begun leaves no elevation, and later elevated calls simply fail.
  EndElevation();
  EXPECT_FALSE(ElevationActive());
  EXPECT_FALSE(ElevatedCopyFile(os::ProgramPath(), os::ProgramPath() + ".copy"));
}

}  // namespace
