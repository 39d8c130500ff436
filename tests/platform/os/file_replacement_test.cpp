// The one file replacement: content, names of the temporary file, what a
// failure leaves behind, links, access and times.
#include "platform/os/file_replacement.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/temp_folder.h"

using namespace velva::os;
using velva::testing::ReadFile;
using velva::testing::TempFolder;
using velva::testing::WriteFile;

namespace {

namespace fs = std::filesystem;

// Sorted so that comparisons do not depend on the order in which the directory is read.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FileReplacement, ReplacesOrCreatesAndLeavesNoTemporaryFile) {
  TempFolder tmp;
  std::string target = (tmp / "a.ini").string();
  // The target does not exist yet, so this call creates it.
  ASSERT_TRUE(ReplaceFile(target, "first"));
  EXPECT_EQ(ReadFile(target), "first");
  for (TemporaryName naming : {TemporaryName::Beside, TemporaryName::Unique}) {
    // The length 7 keeps the trailing NUL, so the content is written by size and not up to the
    // first NUL; each naming scheme must leave only the target in the folder.
    ASSERT_TRUE(ReplaceFile(target, std::string("second\0", 7), NewFileAccess::Default, naming));
    EXPECT_EQ(ReadFile(target), std::string("second\0", 7));
    EXPECT_EQ(Names(tmp.path()), std::vector<std::string>{"a.ini"});
  }
}

TEST(FileReplacement, BesideNameReplacesALeftoverUniqueNameLeavesOtherFilesAlone) {
  TempFolder tmp;
  WriteFile(tmp / "p.tmp", std::string(100, 'x'));  // left by an interrupted replacement
  // Beside naming takes over the leftover p.tmp, and afterwards only p remains.
  ASSERT_TRUE(ReplaceFile((tmp / "p").string(), "new", NewFileAccess::Default, TemporaryName::Beside));
  EXPECT_EQ(Names(tmp.path()), std::vector<std::string>{"p"});

  WriteFile(tmp / "q.tmp", "a user's file");
  FileReplacement replacement;
  ASSERT_TRUE(replacement.Begin((tmp / "q").string(), NewFileAccess::Default, TemporaryName::Unique));
  std::vector<std::string> during = Names(tmp.path());
  // The three names are p, q.tmp and the temporary file, which sorts first because of its leading
  // dot.
  ASSERT_EQ(during.size(), 3u);
  EXPECT_EQ(during[0].rfind(".q.", 0), 0u) << during[0];
  // The temporary name is a dot, the target name, a dot, eight characters and ".part".
  EXPECT_EQ(during[0].size(), std::string(".q.12345678.part").size()) << during[0];
  ASSERT_TRUE(replacement.Write("x", 1) && replacement.Commit());
  EXPECT_EQ(ReadFile(tmp / "q.tmp"), "a user's file");
  EXPECT_EQ(Names(tmp.path()), (std::vector<std::string>{"p", "q", "q.tmp"}));
}

TEST(FileReplacement, FailuresKeepTheOldFile) {
  TempFolder tmp;
  std::string target = (tmp / "keep").string();
  WriteFile(target, "old");
  {
    // Going out of scope without Commit removes the temporary file and keeps the old content.
    FileReplacement abandoned;
    ASSERT_TRUE(abandoned.Begin(target));
    ASSERT_TRUE(abandoned.Write("never", 5));
  }
  EXPECT_EQ(ReadFile(target), "old");
  EXPECT_EQ(Names(tmp.path()), std::vector<std::string>{"keep"}) << "an abandoned file goes away";
  // The folder is not created, so the replacement fails.
  EXPECT_FALSE(ReplaceFile((tmp / "missing/x").string(), "y")) << "the folder must exist";

  // Writes beyond 1 KiB fail with EFBIG instead of ending the process.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // SIGXFSZ is ignored because by default it ends the process; with it ignored, the oversized
  // write fails instead.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool replaced = ReplaceFile(target, std::string(4096, 'z'));
  // The limit and the signal handler are restored before any checks, so later file access runs
  // without the small limit.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(replaced);
  EXPECT_EQ(ReadFile(target), "old");
  EXPECT_EQ(Names(tmp.path()), std::vector<std::string>{"keep"});
}

TEST(FileReplacement, ALinkAtTheTargetIsReplacedNotWrittenThrough) {
  TempFolder tmp;
  WriteFile(tmp / "precious", "precious");
  fs::create_symlink(tmp / "precious", tmp / "link");
  // The link itself is replaced by a regular file, and the file it pointed to keeps its content.
  ASSERT_TRUE(ReplaceFile((tmp / "link").string(), "new"));
  EXPECT_FALSE(fs::is_symlink(tmp / "link"));
  EXPECT_EQ(ReadFile(tmp / "link"), "new");
  EXPECT_EQ(ReadFile(tmp / "precious"), "precious");

  // The folder handle variant names the target relative to an open folder and must also replace
  // the link rather than write through it.
  FolderHandle folder = FolderHandle::OpenOrCreate(tmp.path().string());
  fs::create_symlink(tmp / "precious", tmp / "other");
  FileReplacement inFolder;
  ASSERT_TRUE(inFolder.Begin(folder, "other", NewFileAccess::Installed, TemporaryName::Unique));
  ASSERT_TRUE(inFolder.Write("via handle", 10) && inFolder.Commit());
  EXPECT_EQ(ReadFile(tmp / "other"), "via handle");
  EXPECT_EQ(ReadFile(tmp / "precious"), "precious");
  EXPECT_FALSE(inFolder.Begin(folder, "again")) << "one replacement per object";
}

TEST(FileReplacement, AccessIsSetExactlyWhereAsked) {
  TempFolder tmp;
  // A umask of 077 would strip all group and other bits, so results of 0644 and 0755 show the
  // access is set explicitly. The old mask is restored at the end.
  mode_t oldMask = umask(077);
  struct Case {
    NewFileAccess access;
    mode_t mode;
  };
  const Case cases[] = {{NewFileAccess::Default, 0600},        {NewFileAccess::InstalledProgram, 0700},
                        {NewFileAccess::OwnerOnly, 0600},      {NewFileAccess::ReadableByAll, 0644},
                        {NewFileAccess::ProgramForAll, 0755}};
  for (const Case& c : cases) {
    std::string target = (tmp / "f").string();
    ASSERT_TRUE(ReplaceFile(target, "x", c.access));
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, c.mode) << int(c.access);
  }
  umask(oldMask);
}

TEST(FileReplacement, LastWriteTimeIsSetAndClampedByTheFileSystem) {
  TempFolder tmp;
  std::string target = (tmp / "t").string();
  struct Case {
    FileTime time;
    bool exact;
  };
  // The first two times can be stored exactly, one with sub-second nanoseconds and one a day
  // before 1970; the last two cannot be held by the file system, so only the sign is checked.
  const Case cases[] = {{{1'000'000'000, 123456700}, true},
                        {{-86400, 0}, true},
                        {{INT64_MAX, 999999999}, false},
                        {{INT64_MIN, 0}, false}};
  for (const Case& c : cases) {
    FileReplacement replacement;
    ASSERT_TRUE(replacement.Begin(target));
    ASSERT_TRUE(replacement.SetLastWriteTime(c.time)) << c.time.seconds;
    ASSERT_TRUE(replacement.Commit()) << c.time.seconds;
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    if (c.exact) {
      EXPECT_EQ(st.st_mtim.tv_sec, c.time.seconds);
      EXPECT_EQ(uint32_t(st.st_mtim.tv_nsec), c.time.nanoseconds);
    } else {
      EXPECT_EQ(st.st_mtim.tv_sec > 0, c.time.seconds > 0) << "clamped towards its own end";
    }
  }
}

}  // namespace
