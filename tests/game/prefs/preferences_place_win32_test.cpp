// Which preferences file a run uses on Windows: the start folder's while the
// game can create files there, else %APPDATA%\Velvadeck\velvapyramid.pref.
// Wine enforces neither read-only folder attributes nor access lists (and the
// tests run as its administrator), so the folders that take no files here are
// ones that truly cannot: a path through a file, a missing folder, and the
// process list of the Linux system below Wine (Z:\proc\), which no user can
// write to.
#include "game/prefs/preferences_place.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/prefs/settings.h"
#include "platform/os/environment.h"
#include "platform/os/process.h"
#include "prefs_test_files.h"

using namespace velva::game;
using namespace velva::game::testing;
namespace fs = std::filesystem;

namespace {

// %APPDATA% as the system hands it to every program.
std::string AppData() { return velva::os::EnvironmentVariable("APPDATA").value_or(""); }

std::string InAppData() { return AppData() + "\\Velvadeck\\velvapyramid.pref"; }

class PreferencesPlaceWin32 : public ScratchDir {};

TEST_F(PreferencesPlaceWin32, WritableStartFolderKeepsTheFile) {
  const std::string start = dir_.string() + "\\";
  EXPECT_EQ(ChoosePreferencesFile(start), start + "velvapyramid.pref");
  EXPECT_TRUE(fs::is_empty(dir_)) << "the probe leaves nothing behind";
}

TEST_F(PreferencesPlaceWin32, StartFolderWithoutNewFilesUsesAppData) {
  ASSERT_NE(AppData(), "");
  std::ofstream(Path("plain")) << "a file, not a folder";
  const std::string cases[] = {Path("plain") + "\\", Path("missing") + "\\", "Z:\\proc\\"};
  for (const std::string& start : cases) EXPECT_EQ(ChoosePreferencesFile(start), InAppData()) << start;
  EXPECT_FALSE(fs::exists(Path("missing"))) << "choosing makes no folder";
}

// Keeps a player's file of %APPDATA%\Velvadeck aside while a test uses the place.
class AppDataFileAside {
 public:
  explicit AppDataFileAside(const fs::path& scratch) : kept_(scratch / "kept.pref") {
    hadFolder_ = fs::exists(fs::u8path(AppData() + "\\Velvadeck"));
    if (fs::exists(fs::u8path(InAppData()))) fs::copy_file(fs::u8path(InAppData()), kept_);
    fs::remove(fs::u8path(InAppData()));
  }
  ~AppDataFileAside() {
    fs::remove(fs::u8path(InAppData()));
    fs::remove(fs::u8path(InAppData() + ".lock"));
    if (fs::exists(kept_)) fs::copy_file(kept_, fs::u8path(InAppData()));
    if (!hadFolder_) fs::remove(fs::u8path(AppData() + "\\Velvadeck"));
  }

 private:
  fs::path kept_;
  bool hadFolder_ = false;
};

// The folder is made on the first save and holds a file the next run reads.
TEST_F(PreferencesPlaceWin32, AppDataFolderIsMadeAndHoldsTheSavedFile) {
  ASSERT_NE(AppData(), "");
  AppDataFileAside aside(dir_);

  GameState written;
  written.name = "Pyramid 13";
  written.lastTime = 1234;
  FastPreferences store;
  ASSERT_TRUE(MakePreferencesFolder(InAppData()));
  ASSERT_TRUE(SaveSettings(written, store, InAppData()));
  GameState read;
  FastPreferences again;
  LoadSettings(read, again, InAppData());
  EXPECT_EQ(read.lastGame, "Pyramid 13");
  EXPECT_EQ(read.lastTime, 1234);
  EXPECT_TRUE(MakePreferencesFolder(InAppData())) << "an existing folder is fine";
}

// velvadeck.exe started in Z:\proc\ plays a headless game and keeps its file in
// %APPDATA%\Velvadeck\.
TEST_F(PreferencesPlaceWin32, ProgramStartedWhereNoFileCanBeMadeSavesInAppData) {
  ASSERT_NE(AppData(), "");
  AppDataFileAside aside(dir_);
  std::ofstream(dir_ / "script.txt") << "frames 2\nmenu 102\nframes 2\n";
  velva::os::ProcessCommand command;
  command.arguments = {fs::absolute(VELVADECK_PROGRAM).make_preferred().string(), "--headless",
                       "--script", (dir_ / "script.txt").string()};
  command.workingFolder = "Z:\\proc";
  command.output = velva::os::ChildStream::Discard;
  const velva::os::ProcessResult run = velva::os::RunProcess(command, 60000);
  ASSERT_TRUE(run.started) << run.startError;
  EXPECT_EQ(run.end.exitCode, 0) << run.errors;
  GameState read;
  FastPreferences saved;
  LoadSettings(read, saved, InAppData());
  EXPECT_EQ(read.lastGame, "Pyramid HiLo") << InAppData();
  EXPECT_EQ(saved.GetDataSize("statistic:FreeCell"), 148u);
}

}  // namespace
