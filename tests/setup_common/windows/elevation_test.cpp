// The administrator login on Windows: a logon whose rights this process
// cannot take on (Wine accepts every password but cannot impersonate) is a
// failed login, never a success; the password is cleared whatever happens,
// and without an elevation every elevated operation is refused.
#include "setup_common/elevation.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/os/password_check.h"
#include "platform/os/program_path.h"
#include "platform/os/special_folders.h"

using namespace velva::setup;
namespace os = velva::os;

namespace {

TEST(WindowsElevation, ALogonWithoutImpersonationIsNoLogin) {
  for (const char* user : {"Administrator", ".\\Administrator", "nobody-here-at-all"}) {
    std::string password = "right horse";
    const os::HelperStart outcome = BeginElevation(user, password, DefaultHelperLaunch(os::ProgramPath()));
    EXPECT_TRUE(password.empty()) << user;
    if (outcome == os::HelperStart::Accepted) {
      // Only a system that really let this thread take the account on gets here.
      EXPECT_TRUE(ElevationActive()) << user;
      EndElevation();
      continue;
    }
    EXPECT_FALSE(ElevationActive()) << user;
    const std::string folder = os::SystemFolderPath(os::SystemFolder::Temp) + "velva-elevated\\";
    EXPECT_FALSE(ElevatedEnsureFolder(folder)) << user;
    EXPECT_FALSE(ElevatedWriteFile(folder + "a.txt", "a")) << user;
    EXPECT_FALSE(ElevatedRemove(os::HelperRemoval::File, folder, "a.txt")) << user;
  }
}

TEST(WindowsElevation, TheSystemsLogonDecidesForEveryAccountAndThereIsNoHelper) {
  EXPECT_TRUE(os::PasswordCheckIsFinal("Administrator"));
  EXPECT_TRUE(os::PasswordCheckIsFinal("someone else"));
  EXPECT_NE(RunElevationHelper(), 0) << "no helper process is ever started on Windows";
}

TEST(WindowsElevation, EndingWithoutAnElevationIsHarmless) {
  EndElevation();
  EXPECT_FALSE(ElevationActive());
  EXPECT_FALSE(ElevatedCopyFile(os::ProgramPath(), os::ProgramPath() + ".copy"));
}

}  // namespace
