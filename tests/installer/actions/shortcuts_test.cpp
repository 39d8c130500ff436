// Shortcuts: desktop entries that desktops accept, the start-menu folder as a
// sub-menu of the application menu, icons and working folders.
#include <gtest/gtest.h>

#include "installer/actions/shortcuts.h"
#include "platform/os/posix/app_menu.h"
#include "platform/os/posix/desktop_entry.h"
#include "tests/installer/actions/sandbox.h"

using namespace velva;
using namespace velva::installer;
using namespace velva::installer::testing;

namespace {

TEST(DesktopEntryQuoting, ArgumentsSurviveTheStandardsQuoting) {
  struct Case {
    const char* argument;
    const char* quoted;
  };
  // Plain words stay bare, the empty argument becomes a pair of quotes, and a percent sign is
  // doubled. An argument with a space, quote, dollar, backslash, backquote or semicolon is put in
  // double quotes, and inside them a quote, dollar, backslash or backquote gets a backslash before
  // it.
  const Case cases[] = {
      {"plain", "plain"},
      {"", "\"\""},
      {"two words", "\"two words\""},
      {"100%", "100%%"},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"$HOME", "\"\\$HOME\""},
      {"C:\\dir", "\"C:\\\\dir\""},
      {"`cmd`", "\"\\`cmd\\`\""},
      {"a;b", "\"a;b\""},
  };
  // The argument is streamed with each failure so the failing case can be seen.
  for (const Case& c : cases) EXPECT_EQ(os::QuoteExecArgument(c.argument), c.quoted) << c.argument;
  // The file's string escapes come on top: a literal backslash is four.
  EXPECT_EQ(os::EscapeDesktopValue(os::QuoteExecArgument("a\\b")), "\"a\\\\\\\\b\"");
  // EscapeDesktopValue writes a leading space as \s, a newline as \n and a tab as \t.
  EXPECT_EQ(os::EscapeDesktopValue(" lead\nline\ttab"), "\\slead\\nline\\ttab");
  // A byte that is not valid UTF-8 becomes U+FFFD, written as its three UTF-8 bytes.
  EXPECT_EQ(os::EscapeDesktopValue("bad \xff byte"), "bad \xEF\xBF\xBD byte");
}

TEST(CreateShortcut, AwkwardPathsAndArgumentsGiveAValidEntry) {
  Sandbox box;
  // The folder name holds a dollar, quotes and a percent sign, and the link name a semicolon. All
  // of these must come out escaped for the entry to pass desktop-file-validate.
  std::string folder = box.env.Root() + "/odd $dir \"quoted\" 100%/";
  fs::create_directories(folder);
  WriteFile(folder + "run me.exe", "#!/bin/sh\n");
  fs::permissions(folder + "run me.exe", fs::perms::owner_all);
  std::string link = box.env.Home() + "/Desktop/Odd; name.desktop";
  // Given by position, as the checks below show: the target, the link file, the working folder,
  // then the arguments.
  ShortcutRequest request{folder + "run me.exe", link, folder, "--level \"a b\" 50% C:\\x", 1, "", 0, "|", -1};

  ASSERT_TRUE(CreateShortcut(request));
  EXPECT_TRUE(PassesValidation(link));
  // The program path is quoted, then escaped. The arguments follow: "a b" keeps its quotes, 50%
  // becomes 50%%, and C:\x is quoted with its backslash made four by the two layers of escaping.
  EXPECT_EQ(EntryValue(link, "Exec"),
            "\"" + os::EscapeDesktopValue(os::QuoteExecArgument(folder + "run me.exe")).substr(1) +
                " --level \"a b\" 50%% \"C:\\\\\\\\x\"");
  EXPECT_EQ(EntryValue(link, "Path"), folder);
  // The entry file is given the owner's execute bit.
  EXPECT_TRUE((fs::status(link).permissions() & fs::perms::owner_exec) != fs::perms::none);
}

TEST(CreateShortcut, IconComesFromTheTargetsOwnPicture) {
  Sandbox box;
  fs::create_directories(box.session.installFolder);
  WriteFile(box.Install("tool.exe"), "#!/bin/sh\n");
  std::string link = box.env.Home() + "/Desktop/Tool.desktop";
  ShortcutRequest request{box.Install("tool.exe"), link, "", "", 1, "", 0, "|", 0};

  ASSERT_TRUE(CreateShortcut(request));
  // The icon is a picture named after the target and lying beside it. Without tool.png the generic
  // name is written; once the picture exists, a second CreateShortcut rewrites the same link with
  // its path.
  EXPECT_EQ(EntryValue(link, "Icon"), "application-x-executable");  // no picture beside it
  WriteFile(box.Install("tool.png"), "\x89PNG picture");
  ASSERT_TRUE(CreateShortcut(request));
  EXPECT_EQ(EntryValue(link, "Icon"), box.Install("tool.png"));
  EXPECT_TRUE(PassesValidation(link));
}

TEST(CreateShortcut, AddressesBecomeLinksAndDocumentsOpenWithTheOpener) {
  Sandbox box;
  std::string web = box.env.Home() + "/Desktop/Web.desktop";
  // An address as target makes a Link entry with the URL unchanged.
  ASSERT_TRUE(CreateShortcut({"https://example.org/a?b=1", web, "", "", 1, "", 0, "|", 0}));
  EXPECT_EQ(EntryValue(web, "Type"), "Link");
  EXPECT_EQ(EntryValue(web, "URL"), "https://example.org/a?b=1");
  EXPECT_TRUE(PassesValidation(web));

  fs::create_directories(box.session.installFolder);
  WriteFile(box.Install("manual.pdf"), "%PDF");
  std::string doc = box.env.Home() + "/Desktop/Manual.desktop";
  ASSERT_TRUE(CreateShortcut({box.Install("manual.pdf"), doc, "", "", 1, "", 0, "|", 0}));
  // A document target opens through xdg-open; the Exec line is checked only where that program is
  // installed.
  if (fs::exists("/usr/bin/xdg-open")) {
    EXPECT_EQ(EntryValue(doc, "Exec"), "/usr/bin/xdg-open " + box.Install("manual.pdf"));
  }
  EXPECT_TRUE(PassesValidation(doc));
}

TEST(CreateStartMenuEntries, NestedFolderBecomesASubMenuWithItsShortcuts) {
  Sandbox box;
  box.session.settings.progLink = "Foo";
  box.session.settings.exe = "bin\\tool.exe";
  box.session.settings.url = "https://example.org/";
  box.session.settings.uninstallLink = 1;
  fs::create_directories(box.Install("bin"));
  WriteFile(box.Install("Uninstall.exe"), "#!/bin/sh\n");
  fs::permissions(box.Install("Uninstall.exe"), fs::perms::owner_all);

  // The menu folder "Tools\\Foo" becomes nested folders under the applications folder. Four
  // entries go in it: the program link "Foo", the second program by its file name "tool", a
  // homepage from settings.url, and "Uninstall" because uninstallLink is 1.
  ASSERT_TRUE(CreateStartMenuEntries(box.session, "Tools\\Foo"));
  std::string menu = box.Applications() + "Tools/Foo/";
  EXPECT_EQ(box.session.startMenuFolder, menu);
  for (const char* name : {"Foo.desktop", "tool.desktop", "Homepage.desktop", "Uninstall.desktop"})
    EXPECT_TRUE(fs::exists(menu + name) && PassesValidation(menu + name)) << name;
  // Foo.desktop runs progExe from the install folder root. tool.desktop runs settings.exe with its
  // backslash turned into a slash, with the exe's own folder as working folder.
  EXPECT_EQ(EntryValue(menu + "Foo.desktop", "Exec"), box.Install("tool.exe"));
  EXPECT_EQ(EntryValue(menu + "tool.desktop", "Exec"), box.Install("bin/tool.exe"));
  EXPECT_EQ(EntryValue(menu + "tool.desktop", "Path"), box.Install("bin/"));
  EXPECT_EQ(EntryValue(menu + "Uninstall.desktop", "Exec"), box.Install("Uninstall.exe"));
  for (const std::string& file : os::MenuDirectoryFilesFor(menu)) EXPECT_TRUE(PassesValidation(file));

  // The menu as parsed lists entries by desktop file ID, which is the menu folder path joined by
  // dashes in front of the file name. They appear in sorted order inside the Foo submenu.
  EXPECT_EQ(ApplicationMenu(box.env),
            "menu Tools\n"
            "  menu Foo\n"
            "    entry Tools-Foo-Foo.desktop\n"
            "    entry Tools-Foo-Homepage.desktop\n"
            "    entry Tools-Foo-Uninstall.desktop\n"
            "    entry Tools-Foo-tool.desktop\n");

  // Removing the menu folder also deletes its .menu file and its directory files, after which the
  // application menu is empty.
  EXPECT_TRUE(os::RemoveMenuFolder(menu));
  EXPECT_FALSE(fs::exists(os::MenuFileFor(menu)));
  EXPECT_TRUE(fs::is_empty(box.env.Home() + "/.local/share/desktop-directories"));
  EXPECT_EQ(ApplicationMenu(box.env), "");
}

TEST(CreateStartMenuEntries, TheProgramsEntriesCarryCategoriesCommentAndItsWindowClass) {
  Sandbox box;
  box.session.settings.progLink = "Foo";
  box.session.settings.exe = "bin\\tool.exe";
  box.session.settings.uninstallLink = 1;
  // Spaces around items are trimmed, the empty item and "bad name" (which holds a space) are
  // dropped, and the written list ends with a semicolon.
  box.session.settings.menuCategories = " Game; CardGame;;bad name;X-Cards";
  box.session.settings.menuComment = "Kartenspiele f\xc3\xbcr einen";
  fs::create_directories(box.Install("bin"));
  WriteFile(box.Install("Uninstall.exe"), "#!/bin/sh\n");
  fs::permissions(box.Install("Uninstall.exe"), fs::perms::owner_all);
  ASSERT_TRUE(CreateStartMenuEntries(box.session, "Foo"));
  ASSERT_TRUE(CreateDesktopShortcut(box.session));

  const std::string menu = box.Applications() + "Foo/";
  // The menu entry and the desktop shortcut of the program carry the same three keys.
  for (const std::string& program : {menu + "Foo.desktop", box.env.Home() + "/Desktop/Foo.desktop"}) {
    EXPECT_TRUE(PassesValidation(program));
    EXPECT_EQ(EntryValue(program, "Categories"), "Game;CardGame;X-Cards;") << program;
    EXPECT_EQ(EntryValue(program, "Comment"), "Kartenspiele f\xc3\xbcr einen") << program;
    EXPECT_EQ(EntryValue(program, "StartupWMClass"), "tool") << program;  // ProgExe tool.exe
  }
  EXPECT_EQ(EntryValue(menu + "Uninstall.desktop", "StartupWMClass"), "uninstall");
  // The second program is not the one the settings describe.
  EXPECT_EQ(EntryValue(menu + "tool.desktop", "Categories"), "<none>");
  EXPECT_EQ(EntryValue(menu + "tool.desktop", "StartupWMClass"), "<none>");
  EXPECT_EQ(EntryValue(menu + "tool.desktop", "Comment"), "<none>");
}

TEST(CreateStartMenuEntries, WithoutCategoriesAndCommentTheEntryHasNeither) {
  Sandbox box;
  box.session.settings.progLink = "Foo";
  ASSERT_TRUE(CreateStartMenuEntries(box.session, "Foo"));
  const std::string entry = box.Applications() + "Foo/Foo.desktop";
  EXPECT_TRUE(PassesValidation(entry));
  EXPECT_EQ(EntryValue(entry, "Categories"), "<none>");
  EXPECT_EQ(EntryValue(entry, "Comment"), "<none>");
  EXPECT_EQ(EntryValue(entry, "StartupWMClass"), "tool");
}

TEST(WindowClassOf, TheProgramsFileNameInLowerCase) {
  // The file name after the last slash or backslash is cut at its first dot and lowercased. So
  // "bin\\Tool.Setup.exe" gives "tool", and a name without a dot stays as it is.
  EXPECT_EQ(WindowClassOf("Velvadeck.exe"), "velvadeck");
  EXPECT_EQ(WindowClassOf("bin\\Tool.Setup.exe"), "tool");
  EXPECT_EQ(WindowClassOf("/opt/x/Uninstall.exe"), "uninstall");
  EXPECT_EQ(WindowClassOf("game"), "game");
}

TEST(CreateStartMenuEntries, RefusesAFolderOutsideTheProgramsFolder) {
  Sandbox box;
  // A menu folder that climbs out with ".." is refused, and startMenuFolder stays empty.
  EXPECT_FALSE(CreateStartMenuEntries(box.session, "..\\..\\escape"));
  EXPECT_EQ(box.session.startMenuFolder, "");
}

TEST(CreateDesktopShortcut, WizardAndSilentModeRememberIt) {
  Sandbox box;
  box.session.settings.progParameter = "/fast";
  // progParameter follows the program path in Exec, the working folder is the install folder, and
  // the link's path is stored in desktopShortcut both in the wizard and with wizard false.
  ASSERT_TRUE(CreateDesktopShortcut(box.session));
  std::string link = box.env.Home() + "/Desktop/Tool.desktop";
  EXPECT_EQ(box.session.desktopShortcut, link);
  EXPECT_EQ(EntryValue(link, "Exec"), box.Install("tool.exe") + " /fast");
  EXPECT_EQ(EntryValue(link, "Path"), box.session.installFolder);

  Sandbox silent;
  silent.session.wizard = false;
  ASSERT_TRUE(CreateDesktopShortcut(silent.session));
  EXPECT_EQ(silent.session.desktopShortcut, silent.env.Home() + "/Desktop/Tool.desktop");
}

}  // namespace
