// Files and folders on Windows: UTF-8 names reach the system intact, safe
// replacement leaves no temporary file, removal takes read-only items and
// never follows a junction, positioned reads and the lock.
#include <gtest/gtest.h>

#include "platform/os/windows/windows_api.h"

#include <aclapi.h>
#include <sddl.h>

#include <atomic>
#include <memory>
#include <thread>

#include "platform/os/file_info.h"
#include "platform/os/file_lock.h"
#include "platform/os/file_replacement.h"
#include "platform/os/folder_handle.h"
#include "platform/os/folder_listing.h"
#include "platform/os/folders.h"
#include "platform/os/input_file.h"
#include "platform/os/user_rights.h"
#include "platform/os/windows/own_account.h"
#include "platform/os/windows/wide_text.h"
#include "tests/support/temp_folder.h"

using namespace velva::os;
using velva::testing::TempFolder;

namespace {

std::string In(const TempFolder& tmp, const std::string& name) { return tmp.path().string() + "\\" + name; }

std::string Read(const std::string& path) {
  std::string bytes;
  return ReadWholeFile(path, 1 << 20, bytes) == WholeFileRead::Read ? bytes : "<unreadable>";
}

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  ListFolder(folder, names);
  return names;
}

TEST(WindowsFiles, ReplacementKeepsUtf8NamesAndLeavesNoTemporaryFile) {
  TempFolder tmp;
  const std::string target = In(tmp, "Grüße €.ini");
  ASSERT_TRUE(ReplaceFile(target, "first"));
  for (TemporaryName naming : {TemporaryName::Beside, TemporaryName::Unique}) {
    ASSERT_TRUE(ReplaceFile(target, std::string("second\0", 7), NewFileAccess::Default, naming));
    EXPECT_EQ(Read(target), std::string("second\0", 7));
    EXPECT_EQ(Names(tmp.path().string()), std::vector<std::string>{"Grüße €.ini"});
  }
  // The name as the system sees it, in UTF-16.
  EXPECT_NE(GetFileAttributesW((Wide(tmp.path().string()) + L"\\Gr\u00fc\u00dfe \u20ac.ini").c_str()),
            INVALID_FILE_ATTRIBUTES);
}

TEST(WindowsFiles, FailedReplacementKeepsTheOldFileAndTimesAreSet) {
  TempFolder tmp;
  const std::string target = In(tmp, "p");
  ASSERT_TRUE(ReplaceFile(target, "old"));
  {
    FileReplacement replacement;
    ASSERT_TRUE(replacement.Begin(target));
    replacement.Write("new");
  }  // abandoned
  EXPECT_EQ(Read(target), "old");
  EXPECT_FALSE(ReplaceFile(In(tmp, "missing\\p"), "x"));

  FileReplacement dated;
  ASSERT_TRUE(dated.Begin(FolderHandle::OpenOrCreate(tmp.path().string()), "dated"));
  ASSERT_TRUE(dated.Write("abc"));
  ASSERT_TRUE(dated.SetLastWriteTime(FileTime{1000000000, 500}));
  ASSERT_TRUE(dated.SetCreationTime(FileTime{900000000, 700}));
  ASSERT_TRUE(dated.Commit(Flush::Later));
  FileInfo info;
  ASSERT_TRUE(GetFileInfo(In(tmp, "dated"), info));
  EXPECT_EQ(info.kind, FileKind::File);
  EXPECT_EQ(info.size, 3u);
  EXPECT_EQ(info.lastWrite, (FileTime{1000000000, 500}));
  // The creation time set: Windows keeps it; Wine keeps none on a Linux file
  // system and reports the last write time in its place.
  ASSERT_TRUE(info.creation.has_value());
  EXPECT_TRUE(*info.creation == (FileTime{900000000, 700}) || *info.creation == info.lastWrite)
      << info.creation->seconds;
  EXPECT_TRUE(FlushFileSystemOf(tmp.path().string()));
}

// The folder's access list as the system keeps it, in SDDL ("" when unreadable).
std::string AccessListOf(const std::string& path) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  PACL list = nullptr;
  if (GetNamedSecurityInfoW(Wide(path).c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &list,
                            nullptr, &descriptor) != ERROR_SUCCESS)
    return "";
  LPWSTR text = nullptr;
  std::string sddl;
  if (ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION,
                                                           &text, nullptr)) {
    sddl = Utf8(text);
    LocalFree(text);
  }
  LocalFree(descriptor);
  return sddl;
}

// A private folder keeps no inherited entry: the system and this user (or,
// elevated, the administrators) alone, for everything made inside it too.
// Windows keeps the list it was given; Wine keeps none on a Linux file system
// and reports one made from the folder's mode, so the exact list is checked
// where it is made, and the folder only for entries of anyone else.
TEST(WindowsFiles, PrivateFoldersAdmitTheirOwnerAndTheSystemAlone) {
  const std::string user = Utf8(OwnUserSidText());
  ASSERT_EQ(user.rfind("S-1-", 0), 0u) << user;
  EXPECT_EQ(Utf8(PrivateAccessList(true)), "D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)");
  EXPECT_EQ(Utf8(PrivateAccessList(false)), "D:P(A;OICI;FA;;;" + user + ")(A;OICI;FA;;;SY)");

  TempFolder tmp;
  const std::string folder = In(tmp, "privat \xC3\xA4");
  ASSERT_TRUE(CreatePrivateFolder(folder));
  EXPECT_FALSE(CreatePrivateFolder(folder)) << "it exists already";
  const std::string sddl = AccessListOf(folder);
  ASSERT_FALSE(sddl.empty());
  for (const char* anyone : {";WD)", ";BU)", ";AU)", ";IU)"})
    EXPECT_EQ(sddl.find(anyone), std::string::npos) << sddl;
}

TEST(WindowsFiles, TreeRemovalTakesReadOnlyItemsAndLeavesJunctionTargets) {
  TempFolder tmp;
  const std::string tree = In(tmp, "tree"), outside = In(tmp, "outside");
  ASSERT_TRUE(CreateFolders(tree + "\\a\\b"));
  ASSERT_TRUE(CreateFolders(outside));
  ASSERT_TRUE(ReplaceFile(outside + "\\keep", "k"));
  ASSERT_TRUE(ReplaceFile(tree + "\\a\\b\\ro", "r"));
  SetFileAttributesW(Wide(tree + "\\a\\b\\ro").c_str(), FILE_ATTRIBUTE_READONLY);
  // A symbolic link to a folder, where the system lets this user make one.
  const bool linked = CreateSymbolicLinkW(Wide(tree + "\\link").c_str(), Wide(outside).c_str(),
                                          SYMBOLIC_LINK_FLAG_DIRECTORY | 0x2 /* unprivileged */) != 0;
  // Wine makes such a link a Unix one and then reports nothing at its name:
  // there only the removal below is checked.
  FileInfo info;
  if (linked && GetFileInfo(tree + "\\link", info)) {
    EXPECT_EQ(info.kind, FileKind::Link);
    EXPECT_FALSE(FolderHandle::OpenOrCreate(tree).OpenOrCreateChild("link").IsOpen());
  }
  EXPECT_TRUE(RemoveFolderTree(tree));
  EXPECT_FALSE(IsFolder(tree));
  EXPECT_EQ(Read(outside + "\\keep"), "k");
  EXPECT_TRUE(RemoveFolderTree(tree)) << "nothing left is success";
}

TEST(WindowsFiles, ShallowRemovalAndSortedListing) {
  TempFolder tmp;
  const std::string folder = In(tmp, "f");
  ASSERT_TRUE(CreateFolders(folder + "\\sub"));
  for (const char* name : {"b", "a", "\xc3\xa4"}) ASSERT_TRUE(ReplaceFile(folder + "\\" + name, name));
  EXPECT_EQ(Names(folder), (std::vector<std::string>{"a", "b", "sub", "\xc3\xa4"}));
  EXPECT_FALSE(RemoveFolderShallow(folder)) << "the sub-folder keeps it";
  EXPECT_EQ(Names(folder), std::vector<std::string>{"sub"});
  std::vector<std::string> none;
  EXPECT_FALSE(ListFolder(In(tmp, "missing"), none));
}

TEST(WindowsFiles, FolderHandlesMakeChildrenAndRefuseBadNames) {
  TempFolder tmp;
  FolderHandle root = FolderHandle::OpenOrCreate(In(tmp, "x\\y"));
  ASSERT_TRUE(root.IsOpen());
  FolderHandle child = root.OpenOrCreateChild("c");
  ASSERT_TRUE(child.IsOpen());
  EXPECT_TRUE(IsFolder(In(tmp, "x\\y\\c")));
  for (const char* bad : {"", "..", "a\\b", "a/b"}) EXPECT_FALSE(root.OpenOrCreateChild(bad).IsOpen()) << bad;
  ASSERT_TRUE(ReplaceFile(In(tmp, "x\\y\\c\\f"), "12345"));
  EXPECT_EQ(child.Duplicate().RegularFileSize("f"), 5);
  EXPECT_EQ(root.RegularFileSize("c"), -1);
}

TEST(WindowsFiles, InputFilesReadAtAnyPositionWithinTheirLimits) {
  TempFolder tmp;
  const std::string path = In(tmp, "in");
  ASSERT_TRUE(ReplaceFile(path, "0123456789"));
  InputFile file(path);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(file.Size(), 10u);
  char bytes[4] = {};
  ASSERT_TRUE(file.ReadAt(6, bytes, 4));
  EXPECT_EQ(std::string(bytes, 4), "6789");
  EXPECT_FALSE(file.ReadAt(8, bytes, 4)) << "past the end";
  std::string whole;
  EXPECT_EQ(ReadWholeFile(path, 9, whole), WholeFileRead::Failed);
  EXPECT_EQ(ReadWholeFile(In(tmp, "none"), 9, whole), WholeFileRead::Missing);
  EXPECT_EQ(ReadWholeFile(tmp.path().string(), 9, whole), WholeFileRead::Failed) << "a folder";
  EXPECT_EQ(InputFile(tmp.path().string()).Size(), 0u);
}

TEST(WindowsFiles, LockIsExclusiveBetweenHolders) {
  TempFolder tmp;
  const std::string path = In(tmp, "lock");
  auto lock = std::make_unique<FileLock>(path);
  ASSERT_TRUE(lock->held());
  // A second holder waits until the first lets go.
  std::atomic<bool> secondHeld{false};
  std::thread second([&] { secondHeld = FileLock(path).held(); });
  Sleep(100);
  EXPECT_FALSE(secondHeld);
  lock.reset();
  second.join();
  EXPECT_TRUE(secondHeld);
}

}  // namespace
