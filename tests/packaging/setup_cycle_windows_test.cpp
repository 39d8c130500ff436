// The delivered velvadeck-setup.exe on Windows (under Wine in the test run):
// a silent installation into the program files, its shortcuts read back
// through the shell's own link object, the uninstall entry as `reg query`
// shows it, the installed game started from the shortcut's target for one
// scripted FreeCell move, then Uninstall.exe /Q, after which the clean-up
// batch file takes the uninstaller and itself away.
#include <gtest/gtest.h>

#include "tests/support/win32_program.h"  // before the system's headers (see there)

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/process.h"
#include "platform/os/utf8_path.h"
#include "platform/os/special_folders.h"
#include "uninstaller/cleanup_batch.h"

namespace fs = std::filesystem;
namespace os = velva::os;
using velva::testing::KnownFolder;
using velva::testing::WindowsPath;

namespace {

// One FreeCell move (the Karo ace of column 0 onto a foundation, seed 7),
// with the game's state before and after.
constexpr char kMoveScript[] =
    "state\nframes 2\nmove 90 340\npress\nframes 1\nmove 330 80\nframes 1\nmove 430 50\n"
    "frames 1\nrelease\nframes 2\nstate\nclose\n";

constexpr char kUninstallKey[] = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Velvadeck";

os::ProcessResult RunProgram(std::vector<std::string> arguments, const std::string& folder = "") {
  os::ProcessCommand command;
  command.arguments = std::move(arguments);
  command.workingFolder = folder;
  command.output = os::ChildStream::Capture;
  command.errors = os::ChildStream::Capture;
  return os::RunProcess(command, 120000);
}

struct Link {
  std::string target, arguments, folder;
};

// The link as the shell reads it.
Link ReadLink(const std::string& file) {
  Link link;
  IShellLinkW* shell = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&shell))))
    return link;
  IPersistFile* persist = nullptr;
  wchar_t wide[MAX_PATH] = {};
  MultiByteToWideChar(CP_UTF8, 0, file.c_str(), -1, wide, MAX_PATH);
  if (SUCCEEDED(shell->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist))) &&
      SUCCEEDED(persist->Load(wide, STGM_READ))) {
    auto text = [](const wchar_t* w) {
      char buffer[MAX_PATH * 4] = {};
      WideCharToMultiByte(CP_UTF8, 0, w, -1, buffer, sizeof buffer, nullptr, nullptr);
      return std::string(buffer);
    };
    wchar_t value[MAX_PATH] = {};
    shell->GetPath(value, MAX_PATH, nullptr, SLGP_RAWPATH);
    link.target = text(value);
    value[0] = 0;
    shell->GetArguments(value, MAX_PATH);
    link.arguments = text(value);
    value[0] = 0;
    shell->GetWorkingDirectory(value, MAX_PATH);
    link.folder = text(value);
  }
  if (persist) persist->Release();
  shell->Release();
  return link;
}

std::string WithoutFinalSeparator(std::string path) {
  while (!path.empty() && path.back() == '\\') path.pop_back();
  return path;
}

bool GoneWithin(const std::string& file, int seconds) {
  for (int i = 0; i < seconds * 10; ++i) {
    if (!fs::exists(os::Utf8Path(file))) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// True once no clean-up batch of the uninstaller is left in the temporary
// folder (the batch deletes itself, then its folder; under Wine, which keeps
// a running batch file open, the empty folder stays).
bool NoCleanupBatchWithin(int seconds) {
  const fs::path temp = os::Utf8Path(os::SystemFolderPath(os::SystemFolder::Temp));
  for (int i = 0; i < seconds * 10; ++i) {
    bool any = false;
    for (const auto& entry : fs::directory_iterator(temp))
      any = any || (entry.path().filename().string().rfind(velva::uninstaller::kCleanupFolderPrefix, 0) == 0 &&
                    fs::exists(entry.path() / velva::uninstaller::kCleanupBatchName));
    if (!any) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// The setup unpacks its own package and reports the configuration it found.
TEST(WindowsSetupProgram, ExtractsItsPackageAndShowsTheConfiguration) {
  const std::string folder = WindowsPath(fs::temp_directory_path().string()) + "\\velvadeck-setup-folder";
  fs::remove_all(os::Utf8Path(folder));
  os::ProcessResult extract = RunProgram({WindowsPath(SETUP_PROGRAM), "--extract-only", folder});
  ASSERT_EQ(extract.end.exitCode, 0) << extract.output << extract.errors;
  for (const char* name : {"setup.ini", "deutsch.lng", "side.bmp", "header.ico", "licence.txt", "setup.pck"})
    EXPECT_TRUE(fs::is_regular_file(os::Utf8Path(folder + "\\" + name))) << name;
  os::ProcessResult show = RunProgram({WindowsPath(SETUP_PROGRAM), "--show-config", folder});
  ASSERT_EQ(show.end.exitCode, 0) << show.output << show.errors;
  for (const char* line : {"Titel = Velvadeck", "Version = 0.15", "ProgExe = Velvadeck.exe", "Bitmap = side.bmp",
                           "DefaultDir = %ProgramFiles%\\Drovanix\\Velvadeck"})
    EXPECT_NE(show.output.find(line), std::string::npos) << line << "\n" << show.output;
  fs::remove_all(os::Utf8Path(folder));
}

TEST(WindowsSetupCycle, SilentInstallShortcutsEntryGameMoveAndQuietRemoval) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const std::string programFiles = KnownFolder(FOLDERID_ProgramFiles);
  ASSERT_FALSE(programFiles.empty());
  const std::string install = programFiles + "\\Drovanix\\Velvadeck\\";
  ASSERT_FALSE(fs::exists(os::Utf8Path(install))) << "left over from an earlier run: " << install;

  os::ProcessResult setup = RunProgram({WindowsPath(SETUP_PROGRAM), "/Q"});
  ASSERT_TRUE(setup.started) << setup.startError;
  ASSERT_EQ(setup.end.exitCode, 0) << setup.output << setup.errors;
  for (const char* name : {"Velvadeck.exe", "Uninstall.exe", "uninstall.dat", "licence.txt",
                           "fonts\\LiberationSans-Regular.ttf", "Velvadeck.exe.lines"})
    EXPECT_TRUE(fs::is_regular_file(os::Utf8Path(install + name))) << name;

  // The shortcuts start the game in its folder.
  const std::string desktopLink = KnownFolder(FOLDERID_Desktop) + "\\Velvadeck.lnk";
  const std::string menuLink = KnownFolder(FOLDERID_Programs) + "\\Velvadeck\\Velvadeck.lnk";
  for (const std::string& file : {desktopLink, menuLink}) {
    ASSERT_TRUE(fs::is_regular_file(os::Utf8Path(file))) << file;
    Link link = ReadLink(file);
    EXPECT_EQ(link.target, install + "Velvadeck.exe") << file;
    EXPECT_EQ(link.arguments, "") << file;
    EXPECT_EQ(WithoutFinalSeparator(link.folder), WithoutFinalSeparator(install)) << file;
  }

  // The uninstall entry, as the system's own tool lists it.
  os::ProcessResult query = RunProgram({"C:\\windows\\system32\\reg.exe", "query", kUninstallKey});
  ASSERT_EQ(query.end.exitCode, 0) << query.output << query.errors;
  for (const std::string& value : {std::string("DisplayName    REG_SZ    Velvadeck  0.15"),
                                   "UninstallString    REG_SZ    " + install + "Uninstall.exe",
                                   "DisplayIcon    REG_SZ    " + install + "Velvadeck.exe",
                                   std::string("URLInfoAbout    REG_SZ    https://velvadeck.drovanix.example/")})
    EXPECT_NE(query.output.find(value), std::string::npos) << value << "\n" << query.output;

  // The game from the shortcut's target: one move, its preferences kept there.
  const std::string script = WindowsPath(fs::temp_directory_path().string()) + "\\velvadeck-move.script";
  std::ofstream(os::Utf8Path(script), std::ios::binary) << kMoveScript;
  Link start = ReadLink(menuLink);
  os::ProcessResult game = RunProgram({start.target, "--headless", "--seed", "7", "--script", script}, start.folder);
  fs::remove(os::Utf8Path(script));
  ASSERT_EQ(game.end.exitCode, 0) << game.output << game.errors;
  EXPECT_NE(game.output.find("\"moves\":0"), std::string::npos) << game.output;
  EXPECT_NE(game.output.find("\"moves\":1"), std::string::npos) << game.output;
  EXPECT_TRUE(fs::is_regular_file(os::Utf8Path(install + "velvapyramid.pref")));

  // The removal; the batch file ends what a running program cannot.
  os::ProcessResult removal = RunProgram({install + "Uninstall.exe", "/Q"});
  ASSERT_EQ(removal.end.exitCode, 0) << removal.output << removal.errors;
  EXPECT_TRUE(GoneWithin(install + "Uninstall.exe", 20));
  EXPECT_TRUE(NoCleanupBatchWithin(5)) << "the batch file in the temporary folder";
  EXPECT_FALSE(fs::exists(os::Utf8Path(install + "Velvadeck.exe")));
  EXPECT_FALSE(fs::exists(os::Utf8Path(desktopLink)));
  EXPECT_FALSE(fs::exists(os::Utf8Path(menuLink)));
  EXPECT_NE(RunProgram({"C:\\windows\\system32\\reg.exe", "query", kUninstallKey}).end.exitCode, 0);

  // Only the game's preferences stay, on purpose; the test takes them away.
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(os::Utf8Path(install))) left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"velvapyramid.pref", "velvapyramid.pref.lock"}));
  fs::remove_all(os::Utf8Path(programFiles + "\\Drovanix"));
  CoUninitialize();
}

}  // namespace
