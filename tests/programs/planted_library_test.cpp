// A file named like a system library that the programs use (dwrite.dll,
// bcrypt.dll, ...) lying beside a copy of the program, in the folder it is
// started in, is never loaded: the program starts and does its work with the
// system's own library, and the planted one leaves no sign of having run.
#include <gtest/gtest.h>

#include "tests/support/win32_program.h"  // before the system's headers (see there)

#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/process.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;
namespace os = velva::os;
using velva::testing::TempFolder;
using velva::testing::WindowsPath;

namespace {

// The libraries the programs load that the system does not know by name.
const char* const kPlantedNames[] = {"dwrite.dll", "dwmapi.dll", "bcrypt.dll", "windowscodecs.dll",
                                     "msftedit.dll"};

// Wine takes its own form of these libraries before any file it finds; for
// the program under test it is told to take a file the search finds first,
// as Windows does. (Windows itself never reads this key.)
class FoundFilesFirst {
 public:
  explicit FoundFilesFirst(const std::string& program)
      : key_(L"Software\\Wine\\AppDefaults\\" + fs::path(program).filename().wstring()) {
    HKEY overrides = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, (key_ + L"\\DllOverrides").c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                        nullptr, &overrides, nullptr) != ERROR_SUCCESS)
      return;
    static const wchar_t kOrder[] = L"native,builtin";
    for (const char* name : kPlantedNames)
      RegSetValueExW(overrides, fs::path(name).stem().wstring().c_str(), 0, REG_SZ,
                     reinterpret_cast<const BYTE*>(kOrder), sizeof kOrder);
    RegCloseKey(overrides);
  }
  ~FoundFilesFirst() { RegDeleteTreeW(HKEY_CURRENT_USER, key_.c_str()); }
  FoundFilesFirst(const FoundFilesFirst&) = delete;
  FoundFilesFirst& operator=(const FoundFilesFirst&) = delete;

 private:
  std::wstring key_;
};

struct ProgramRun {
  const char* program;  // the built program
  std::vector<std::string> arguments;
  int exitCode;
  const char* shows;  // in its standard output or error
  const char* makes;  // a file it writes in its folder ("": none)
};

// The program's copy in `folder`, under a name of this run's own, with the
// planted libraries beside it.
std::string PlantBeside(const TempFolder& folder, const std::string& program) {
  const fs::path copy =
      folder / (folder.path().filename().string() + "_" + fs::path(WindowsPath(program)).filename().string());
  fs::copy_file(WindowsPath(program), copy);
  for (const char* name : kPlantedNames) fs::copy_file(WindowsPath(PLANTED_LIBRARY), folder / name);
  return copy.string();
}

std::vector<std::string> Markers(const TempFolder& folder) {
  std::vector<std::string> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
    if (entry.path().extension() == ".loaded") found.push_back(entry.path().filename().string());
  return found;
}

TEST(PlantedLibrary, ProgramsRunWithoutLoadingLibrariesBesideThem) {
  const ProgramRun runs[] = {
      // Draws text (DirectWrite) and writes a picture (the imaging component).
      {VELVADECK_PROGRAM, {"--headless", "--seed", "3", "--screenshot", "table.png"}, 0, "", "table.png"},
      {INSTALL_PROGRAM, {"--help"}, 0, "--help", ""},
      {UNINSTALL_PROGRAM, {"--help"}, 1, "usage: uninstall", ""},
  };
  for (const ProgramRun& run : runs) {
    SCOPED_TRACE(run.program);
    TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    os::ProcessCommand command;
    command.arguments = {PlantBeside(folder, run.program)};
    const FoundFilesFirst wineOrder(command.arguments[0]);
    command.arguments.insert(command.arguments.end(), run.arguments.begin(), run.arguments.end());
    command.workingFolder = folder.path().string();
    command.output = os::ChildStream::Capture;
    command.errors = os::ChildStream::Capture;
    const os::ProcessResult result = os::RunProcess(command, 120000);
    ASSERT_TRUE(result.started) << result.startError;
    EXPECT_TRUE(result.end.exited && result.end.exitCode == run.exitCode)
        << "exit code " << result.end.exitCode << "\n" << result.output << result.errors;
    EXPECT_NE((result.output + result.errors).find(run.shows), std::string::npos)
        << result.output << result.errors;
    if (*run.makes) {
      EXPECT_TRUE(fs::exists(folder / run.makes) && fs::file_size(folder / run.makes) > 1000u);
    }
    EXPECT_EQ(Markers(folder), std::vector<std::string>{});
  }
}

// The planted library shows it when it is loaded, so its missing sign above
// means it was not.
TEST(PlantedLibrary, LeavesItsSignWhenLoaded) {
  TempFolder folder;
  const fs::path planted = folder / "planted.dll";
  fs::copy_file(WindowsPath(PLANTED_LIBRARY), planted);
  HMODULE library = LoadLibraryW(planted.wstring().c_str());
  ASSERT_NE(library, nullptr);
  FreeLibrary(library);
  EXPECT_EQ(Markers(folder), std::vector<std::string>{"planted.dll.loaded"});
}

}  // namespace
