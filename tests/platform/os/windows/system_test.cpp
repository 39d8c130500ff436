// The machine as the Windows backend reports it: known folders, the program's
// own path, named mutexes, the process list, local time and the locale.
#include <gtest/gtest.h>

#include "platform/os/windows/windows_api.h"

#include "platform/os/code_address.h"
#include "platform/os/environment.h"
#include "platform/os/file_info.h"
#include "platform/os/local_time.h"
#include "platform/os/locale.h"
#include "platform/os/named_mutex.h"
#include "platform/os/process_list.h"
#include "platform/os/program_path.h"
#include "platform/os/special_folders.h"

using namespace velva::os;

namespace {

// An empty string counts as not ending in a separator, so a folder that is missing fails the
// check.
bool EndsInSeparator(const std::string& folder) { return !folder.empty() && folder.back() == '\\'; }

TEST(WindowsSystem, KnownFoldersExistAndEndInASeparator) {
  for (SystemFolder which : {SystemFolder::ProgramFiles, SystemFolder::Temp, SystemFolder::Windows,
                             SystemFolder::System, SystemFolder::Current}) {
    const std::string folder = SystemFolderPath(which);
    EXPECT_TRUE(EndsInSeparator(folder)) << int(which) << ": " << folder;
    EXPECT_TRUE(IsFolder(folder)) << folder;
  }
  // These codes are in the setup's own table; each must give a path that ends in a separator.
  for (int code : {0, 2, 5, 26, 35}) EXPECT_TRUE(EndsInSeparator(ShellFolderPath(code))) << code;
  // Numbers outside the setup's own table come from the system: 36 the
  // Windows folder, 37 the system folder, 40 the user's profile.
  EXPECT_EQ(ShellFolderPath(36), SystemFolderPath(SystemFolder::Windows));
  EXPECT_EQ(ShellFolderPath(37), SystemFolderPath(SystemFolder::System));
  // HomeDir has no trailing separator, so one is added before comparing.
  EXPECT_EQ(ShellFolderPath(40), HomeDir() + "\\");
  // Negative, too-large and flagged codes all give an empty path instead of a guess.
  for (int code : {-1, 999, 0x8000 | 5, 0xFE}) EXPECT_EQ(ShellFolderPath(code), "") << code;
  EXPECT_TRUE(IsFolder(HomeDir()));
}

TEST(WindowsSystem, TheProgramKnowsItsFileAndItsCode) {
  const std::string path = ProgramPath();
  ASSERT_FALSE(path.empty());
  // The last four characters of the path.
  EXPECT_EQ(path.substr(path.size() - 4), ".exe");
  // ProgramFolder keeps the trailing separator: everything up to and including the last backslash.
  EXPECT_EQ(ProgramFolder(), path.substr(0, path.rfind('\\') + 1));
  CodeLocation location;
  // A function in this program resolves with an empty file name and an offset above zero within
  // the program.
  ASSERT_TRUE(LocateCodeAddress(reinterpret_cast<uintptr_t>(&EndsInSeparator), location));
  EXPECT_EQ(location.file, "") << "the program itself";
  EXPECT_GT(location.offset, 0u);
  // GetTickCount lies in a system library, so its location names that library's file.
  ASSERT_TRUE(LocateCodeAddress(reinterpret_cast<uintptr_t>(&GetTickCount), location));
  EXPECT_NE(location.file, "") << "a system library";
  // Address 16 lies in no loaded module, so it cannot be located.
  EXPECT_FALSE(LocateCodeAddress(16, location));
}

TEST(WindowsSystem, NamedMutexesAreHeldUntilTheirHolderGoes) {
  // The process id keeps test runs happening at the same time from sharing one mutex.
  const std::string name = "Velva Test Mutex " + std::to_string(GetCurrentProcessId());
  EXPECT_FALSE(NamedMutexHeld(name));
  {
    NamedMutex first(name);
    EXPECT_TRUE(first.Owned());
    EXPECT_TRUE(NamedMutexHeld(name));
    // A second holder in the same process does not own the mutex while first holds it; the
    // temporary lets go at once.
    EXPECT_FALSE(NamedMutex(name).Owned());
  }
  // Leaving the scope destroys first, which releases the mutex.
  EXPECT_FALSE(NamedMutexHeld(name));
}

TEST(WindowsSystem, TheProcessListHoldsThisProgram) {
  const std::string path = ProgramPath();
  // The list holds bare file names, so the path is cut after its last backslash.
  const std::string self = path.substr(path.rfind('\\') + 1);
  const std::vector<std::string> names = RunningExecutableNames();
  EXPECT_NE(std::find(names.begin(), names.end(), self), names.end()) << self;
}

TEST(WindowsSystem, LocalTimeAndLocale) {
  LocalCalendarTime time;
  // 86400 * 3 seconds is 00:00 UTC on 4 January; in any time zone the date is still January 1970,
  // and the week day is 0 (Sunday) or 6 (Saturday).
  ASSERT_TRUE(LocalTimeOf(86400 * 3, time));  // Sunday, 4 January 1970 (UTC)
  EXPECT_EQ(time.year, 1970);
  EXPECT_EQ(time.month, 1);
  EXPECT_TRUE(time.weekDay == 0 || time.weekDay == 6) << "Sunday, or Saturday west of Greenwich";
  // -20,000,000,000 seconds is about 634 years before 1970, earlier than the system's calendar
  // reaches.
  EXPECT_FALSE(LocalTimeOf(-20000000000LL, time)) << "before 1601";
  EXPECT_FALSE(LocalTimeOf(INT64_MAX, time));

  // Saved so that the user's own LANG is set again at the end.
  const std::optional<std::string> saved = EnvironmentVariable("LANG");
  ASSERT_TRUE(SetEnvironmentVariable("LANG", "de_DE.UTF-8"));
  EXPECT_EQ(UserLocaleName(), "de_DE.UTF-8") << "the variables still win";
  UnsetEnvironmentVariable("LANG");
  // Without LANG the name comes from the system; only the absence of a '-' is checked.
  EXPECT_EQ(UserLocaleName().find('-'), std::string::npos) << UserLocaleName();
  if (saved) SetEnvironmentVariable("LANG", *saved);
}

}  // namespace
