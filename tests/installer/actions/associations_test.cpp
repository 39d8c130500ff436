// File associations: the registry layout, the desktop's default opener and
// the desktop's side of its removal.
#include <gtest/gtest.h>

#include "installer/actions/associations.h"
#include "platform/os/posix/mime_association.h"
#include "tests/installer/actions/sandbox.h"

using namespace velva;
using namespace velva::installer;
using namespace velva::installer::testing;

namespace {

// Reads a value under the classes root; a missing value shows as "<missing>", so a failed
// expectation prints that text instead of comparing an empty result.
std::string Classes(const std::string& key, const std::string& name = "") {
  return os::RegistryGetString(os::RegistryRoot::ClassesRoot, key, name).value_or("<missing>");
}

// Drops trailing newlines and spaces, so xdg-mime's output "x.desktop\n" compares equal to
// "x.desktop".
std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

TEST(AssociateExtension, TheFileTypeReallyOpensTheProgram) {
  Sandbox box;
  fs::create_directories(box.session.installFolder);
  WriteFile(box.Install("tool.exe"), "#!/bin/sh\n");
  // Taken before associating, so the removal at the end can be checked to restore whatever default
  // the desktop had.
  std::string before = Trimmed(OutputOf({"/usr/bin/xdg-mime", "query", "default", "application/x-dvtool"}));

  // The icon argument is the program path with ",0" appended, and the DefaultIcon check below
  // expects exactly that text.
  AssociateExtension(box.session, "dvtool", "Tool document", box.Install("tool.exe"), box.Install("tool.exe") + ",0");

  EXPECT_EQ(Classes("Applications\\tool.exe\\shell\\open\\command"), "\"" + box.Install("tool.exe") + "\" \"%1\"");
  EXPECT_EQ(Classes(".dvtool"), "dvtool_auto_file");
  EXPECT_EQ(Classes("dvtool_auto_file"), "Tool document");
  EXPECT_EQ(Classes("dvtool_auto_file\\DefaultIcon"), box.Install("tool.exe") + ",0");
  EXPECT_EQ(os::RegistryGetString(os::RegistryRoot::CurrentUser,
                                  "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.dvtool",
                                  "Application")
                .value_or("?"),
            "tool.exe");

  // The desktop's default opener is a desktop entry named after the program file, and it must pass
  // validation.
  EXPECT_EQ(Trimmed(OutputOf({"/usr/bin/xdg-mime", "query", "default", "application/x-dvtool"})),
            "drovanix-open-tool.exe.desktop");
  std::string entry = os::AssociationEntryPath("tool.exe");
  EXPECT_TRUE(PassesValidation(entry));
  EXPECT_EQ(EntryValue(entry, "Exec"), box.Install("tool.exe") + " %f");
  EXPECT_EQ(EntryValue(entry, "MimeType"), "application/x-dvtool;");
  // The shared MIME database of the user knows the new type by its pattern.
  EXPECT_NE(ReadFile(os::MimeDatabaseFolder() + "globs2").find("application/x-dvtool:*.dvtool"), std::string::npos);

  // The uninstaller takes the registry side back (tests/uninstaller).
  os::RemoveFileTypeAssociation("dvtool", "tool.exe");
  // Removal gives the type back its earlier default and deletes the desktop entry, the MIME
  // package and the type's glob line.
  EXPECT_EQ(Trimmed(OutputOf({"/usr/bin/xdg-mime", "query", "default", "application/x-dvtool"})), before);
  EXPECT_FALSE(fs::exists(entry));
  EXPECT_FALSE(fs::exists(os::MimePackagePath("dvtool")));
  EXPECT_EQ(ReadFile(os::MimeDatabaseFolder() + "globs2").find("dvtool"), std::string::npos);
}

TEST(AssociateExtension, AKnownTypeIsUsedAndOtherDefaultsStay) {
  Sandbox box;
  // A comment and an unrelated default are written first: both must survive the association and
  // its removal.
  std::string list =
      box.env.WriteFile("home/.config/mimeapps.list", "# mine\n[Default Applications]\ntext/html=browser.desktop;\n");
  std::string png = os::MimeTypeForExtension("png");
  ASSERT_FALSE(png.empty());
  AssociateExtension(box.session, "png", "", box.Install("viewer"), "");
  // png is already known to the system, so only a mimeapps.list line is added.
  EXPECT_FALSE(fs::exists(os::MimePackagePath("png")));  // the system's type, no package of ours
  std::string text = ReadFile(list);
  EXPECT_NE(text.find("text/html=browser.desktop;"), std::string::npos);
  EXPECT_NE(text.find(png + "=drovanix-open-viewer.desktop;"), std::string::npos);

  os::RemoveFileTypeAssociation("png", "viewer");
  // After removal the list reads back byte for byte as written.
  EXPECT_EQ(ReadFile(list), "# mine\n[Default Applications]\ntext/html=browser.desktop;\n");
}

TEST(MimeGlobs, HeaviestExactPatternWins) {
  const char* globs =
      "# comment\n"
      "50:text/x-a:*.abc\n"
      "80:text/x-b:*.ABC\n"
      "90:text/x-c:*.abc.gz\n"
      "95:text/x-d:*.Abc:cs\n"
      "bad line\n"
      "99999:text/x-e:*.abc\n";
  // "abc" matches *.abc (50) and case-insensitive *.ABC (80), and 80 wins; *.abc.gz is not exact,
  // the case-sensitive *.Abc does not match, and the 99999 line does not win.
  EXPECT_EQ(os::FindGlobType(globs, "abc"), "text/x-b");
  EXPECT_EQ(os::FindGlobType(globs, "Abc"), "text/x-d");
  EXPECT_EQ(os::FindGlobType(globs, "xyz"), "");
  EXPECT_EQ(os::MimeTypeForExtension("Weird Ext"), "");
  // An extension the database lacks gets an application/x- type, but one with a space gets none.
  EXPECT_EQ(os::MimeTypeForExtension("dv_1"), "application/x-dv_1");
}

}  // namespace
