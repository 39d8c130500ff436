// The platform's library loading on Windows: a library lying in the current
// folder is found by the system's usual search, but neither by the system
// library loader nor by any search once it is restricted to the system folder.
#include <gtest/gtest.h>

#include "tests/support/win32_program.h"  // before the system's headers (see there)

#include <filesystem>
#include <string>

#include "platform/os/library_search.h"
#include "platform/os/random_bytes.h"
#include "platform/os/windows/system_library.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;
namespace os = velva::os;
using velva::testing::TempFolder;
using velva::testing::WindowsPath;

namespace {

// A library no system has, in the current folder for the test's length.
class PlantedInCurrentFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.path().empty());
    fs::copy_file(WindowsPath(PLANTED_LIBRARY), folder_ / kName);
    previous_ = fs::current_path();
    fs::current_path(folder_.path());
  }
  void TearDown() override { fs::current_path(previous_); }

  bool Loaded() {
    const bool marked = fs::exists(folder_ / (std::string(kName) + ".loaded"));
    fs::remove(folder_ / (std::string(kName) + ".loaded"));
    return marked;
  }

  static constexpr char kName[] = "velva_planted.dll";
  static constexpr wchar_t kWideName[] = L"velva_planted.dll";
  TempFolder folder_;
  fs::path previous_;
};

TEST_F(PlantedInCurrentFolder, OnlyTheSystemFolderIsSearched) {
  // The usual search finds it: the folder is what a planted file needs.
  HMODULE found = LoadLibraryW(kWideName);
  ASSERT_NE(found, nullptr);
  FreeLibrary(found);
  ASSERT_TRUE(Loaded());

  EXPECT_EQ(os::SystemLibrary(kWideName), nullptr);
  EXPECT_EQ((os::SystemProcedure<FARPROC>(kWideName, "DllMain")), nullptr);
  EXPECT_FALSE(Loaded());

  // The system's libraries still load, by name and procedure.
  EXPECT_NE(os::SystemLibrary(L"dwrite.dll"), nullptr);
  EXPECT_NE((os::SystemProcedure<FARPROC>(L"bcrypt.dll", "BCryptGenRandom")), nullptr);
  EXPECT_EQ((os::SystemProcedure<FARPROC>(L"bcrypt.dll", "NoSuchProcedure")), nullptr);

  os::RestrictLibrarySearchToSystem();
  EXPECT_EQ(LoadLibraryW(kWideName), nullptr);
  EXPECT_FALSE(Loaded());
  EXPECT_NE(LoadLibraryW(L"dwmapi.dll"), nullptr);
}

TEST(SystemRandom, FillsFromTheSystemsSource) {
  unsigned char first[32] = {}, second[32] = {};
  ASSERT_TRUE(os::FillRandomBytes(first, sizeof first));
  ASSERT_TRUE(os::FillRandomBytes(second, sizeof second));
  EXPECT_NE(std::string(first, first + 32), std::string(second, second + 32));
  EXPECT_NE(std::string(first, first + 32), std::string(32, '\0'));
}

}  // namespace
