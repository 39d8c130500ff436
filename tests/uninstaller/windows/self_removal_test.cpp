// A running program's file cannot be deleted on Windows: a copy of a small
// program in a folder whose name has spaces, "&", "!", "^", brackets or
// letters beyond ASCII writes and starts "~~uninst.bat" in the temporary
// folder and ends; afterwards the program, its folder and the batch file are
// gone. ("%" in a name reaches the batch as well, but Wine's command
// interpreter drops a "%" from an expanded value, which Windows' does not.)
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/os/file_info.h"
#include "platform/os/folders.h"
#include "platform/os/process.h"
#include "platform/os/special_folders.h"
#include "platform/os/utf8_path.h"
#include "uninstaller/cleanup_batch.h"

namespace fs = std::filesystem;
namespace os = velva::os;

namespace {

bool Exists(const std::string& path) {
  os::FileInfo info;
  return os::GetFileInfo(path, info);
}

// Waits up to 30 s for every path to be gone.
bool GoneSoon(const std::vector<std::string>& paths) {
  for (int tries = 0; tries < 300; ++tries) {
    bool any = false;
    for (const std::string& path : paths) any = any || Exists(path);
    if (!any) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// The program gets a temporary folder of the test's own, so what its batch
// leaves there (nothing, when all goes well) is this run's alone.
TEST(SelfRemoval, TheBatchFileDeletesTheEndedProgramItsFolderAndItself) {
  const std::string temp = os::SystemFolderPath(os::SystemFolder::Temp);
  for (const char* name : {"Velva & Co", "Kartenspiele \xC3\x84 \xC3\xBC!^ (x86)"}) {
    const std::string folder = temp + name + "\\";
    const std::string ownTemp = temp + "velva-self-removal-temp\\";
    for (const std::string* made : {&folder, &ownTemp}) {
      os::RemoveFolderTree(*made);
      ASSERT_TRUE(os::CreateFolders(*made)) << *made;
    }
    const std::string program = folder + "Uninstall.exe";
    std::error_code error;
    fs::copy_file(os::Utf8Path(SELF_REMOVAL_PROGRAM), os::Utf8Path(program), error);
    ASSERT_FALSE(error) << error.message();

    os::ProcessCommand command;
    command.arguments = {program};
    command.environment = {{"TMP", ownTemp}, {"TEMP", ownTemp}};
    const os::ProcessResult run = os::RunProcess(command, 30000);
    ASSERT_TRUE(run.started) << run.startError;
    EXPECT_TRUE(run.end.exited);
    EXPECT_EQ(run.end.exitCode, 0) << "the batch file was not started for " << name;

    EXPECT_TRUE(GoneSoon({program, folder})) << name << ": program " << Exists(program) << ", folder " << Exists(folder);
    // The batch deletes itself and then its folder. Wine's command
    // interpreter keeps the running batch file open, so there the folder
    // stays behind, empty; Windows' closes it between lines.
    std::vector<std::string> left;
    for (int tries = 0; tries < 50; ++tries) {
      left.clear();
      for (const auto& entry : fs::recursive_directory_iterator(os::Utf8Path(ownTemp)))
        if (!entry.is_directory()) left.push_back(entry.path().string());
      if (left.empty()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(left.empty()) << "the batch is gone: " << (left.empty() ? "" : left[0]);
    os::RemoveFolderTree(folder);
    os::RemoveFolderTree(ownTemp);
  }
}

}  // namespace
