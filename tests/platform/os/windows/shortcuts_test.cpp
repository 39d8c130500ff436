// Shortcuts on Windows: ".lnk" files written through the shell's link object
// and read back the same way, addresses, and refusals.
#include <gtest/gtest.h>

#include "platform/os/file_changes.h"
#include "platform/os/shortcuts.h"
#include "tests/support/temp_folder.h"

using namespace velva::os;
using velva::testing::TempFolder;

namespace {

// Joins with a backslash, because tmp.path() has no trailing separator.
std::string In(const TempFolder& tmp, const std::string& name) { return tmp.path().string() + "\\" + name; }

// The strings are UTF-8, with the non-ASCII characters written as escapes so the source stays
// ASCII.
TEST(WindowsShortcuts, ALinkKeepsEverythingItWasGivenUnderANonAsciiName) {
  TempFolder tmp;
  EXPECT_STREQ(ShortcutExtension(), ".lnk");
  Shortcut shortcut;
  shortcut.target = "C:\\Programme\\Spiel \xC3\xA4\\velvadeck.exe";
  // The arguments have spaces, a trailing backslash and quotes; they must survive being joined
  // into one line and split back into the same four.
  shortcut.arguments = {"--level", "two words", "C:\\dir with space\\", "say \"hi\""};
  shortcut.workingFolder = "C:\\Programme\\Spiel \xC3\xA4\\";
  shortcut.iconFile = "C:\\Programme\\Spiel \xC3\xA4\\icons.dll";
  shortcut.iconIndex = 3;
  shortcut.description = "Kartenspiele \xE2\x80\x93 \xC3\xBC";
  const std::string link = In(tmp, "Spiel \xC3\xB6\xE2\x82\xAC.lnk");

  ASSERT_TRUE(WriteShortcut(link, shortcut));
  // Finding the file under its non-ASCII name shows that the name was written in full, not as a
  // lossy narrow copy.
  EXPECT_EQ(KindOfPath(link), PathKind::File);
  std::optional<Shortcut> back = ReadShortcut(link);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->target, shortcut.target);
  EXPECT_EQ(back->arguments, shortcut.arguments);
  EXPECT_EQ(back->workingFolder, shortcut.workingFolder);
  EXPECT_EQ(back->iconFile, shortcut.iconFile);
  EXPECT_EQ(back->iconIndex, 3);
  EXPECT_EQ(back->description, shortcut.description);
}

TEST(WindowsShortcuts, TheTargetIsTheIconWhenNoneIsGivenAndAReplacedLinkForgetsTheOld) {
  TempFolder tmp;
  const std::string link = In(tmp, "Tool.lnk");
  // The fields in order are target, arguments, working folder, icon file, icon index and
  // description; the second write leaves all but the target empty.
  ASSERT_TRUE(WriteShortcut(link, {"C:\\Tool\\tool.exe", {"-a"}, "C:\\Tool\\", "", 0, "old"}));
  ASSERT_TRUE(WriteShortcut(link, {"C:\\Tool\\other.exe", {}, "", "", 0, ""}));
  std::optional<Shortcut> back = ReadShortcut(link);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->target, "C:\\Tool\\other.exe");
  EXPECT_TRUE(back->arguments.empty());
  EXPECT_EQ(back->workingFolder, "");
  EXPECT_EQ(back->description, "");
  // An empty icon file reads back as the target itself.
  EXPECT_EQ(back->iconFile, "C:\\Tool\\other.exe");
}

// Addresses open through the shell's own program, so the link file keeps
// the one extension the uninstaller looks for.
TEST(WindowsShortcuts, AnAddressOpensThroughTheShell) {
  TempFolder tmp;
  const std::string link = In(tmp, "Web.lnk");
  // A target without a scheme is written as an address: the link runs explorer.exe with the
  // address as its only argument.
  ASSERT_TRUE(WriteShortcut(link, {"www.example.org/a b", {}, "", "C:\\WINDOWS\\system32\\url.dll", 0, ""}));
  std::optional<Shortcut> back = ReadShortcut(link);
  ASSERT_TRUE(back);
  EXPECT_NE(back->target.find("explorer.exe"), std::string::npos) << back->target;
  EXPECT_EQ(back->arguments, std::vector<std::string>{"https://www.example.org/a b"});
  EXPECT_EQ(back->iconFile, "C:\\WINDOWS\\system32\\url.dll");
  EXPECT_TRUE(IsAddressTarget("mailto:a@b.org"));
  EXPECT_FALSE(IsAddressTarget("C:\\x.exe"));
}

TEST(WindowsShortcuts, RefusalsAndStartMenuFolders) {
  TempFolder tmp;
  // A shortcut without a target is refused.
  EXPECT_FALSE(WriteShortcut(In(tmp, "none.lnk"), {}));
  // The folder for the link does not exist, and the write fails instead of creating it.
  EXPECT_FALSE(WriteShortcut(In(tmp, "missing folder\\x.lnk"), {"C:\\x.exe"}));
  EXPECT_FALSE(ReadShortcut(In(tmp, "absent.lnk")));
  // An existing folder with an empty list refreshes; a folder that does not exist fails.
  EXPECT_TRUE(RefreshStartMenuFolder(tmp.path().string(), {}));
  EXPECT_FALSE(RefreshStartMenuFolder(In(tmp, "absent"), {}));
  EXPECT_TRUE(RemoveStartMenuFolder(tmp.path().string()));
}

}  // namespace
