/*
 * Tests IniFile end to end. Parse reads text into groups and keys, and ReadString and ReadInt look
 * them up with defaults. WriteString changes or adds entries that Serialize writes back around the
 * untouched lines. Load refuses oversized or binary files, and the one-shot helpers load, change
 * and save a file in a single call.
 */
#include "setup_common/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/setup_common/test_environment.h"

using namespace velva::setup;
using namespace velva::setup::testing;

namespace {

// Parsed builds an IniFile straight from text, so most cases need no file.
IniFile Parsed(const std::string& text) {
  IniFile ini;
  ini.Parse(text);
  return ini;
}

TEST(IniFile, ReadsGroupsKeysAndValuesAsWritten) {
  IniFile ini = Parsed(
      "; leading comment\r\n"
      "top = before any group\r\n"
      "[Info]\r\n"
      "  Titel\t =  Foo Bar  \r\n"
      "Version=0.15\n"
      "Empty =\n"
      "=no key\n"
      "Version = second wins not\n"
      "[ settings ] trailing text\n"
      "Language=deutsch.lng#7|\n"
      "  ; Titel = commented out\n"
      "[Info]\n"
      "Titel = later section\n"
      "Web = http://x\n");
  // Group and key names match without regard to case. Spaces before the key, around "=" and before
  // the value are dropped, but the value's trailing spaces stay.
  EXPECT_EQ(ini.ReadString("INFO", "titel"), "Foo Bar  ");
  // The first of two equal keys wins, while a repeated [Info] group joins the first one, so Web is
  // found there and Titel keeps its first value.
  EXPECT_EQ(ini.ReadString("Info", "Version"), "0.15");
  EXPECT_EQ(ini.ReadString("Info", "Empty", "dflt"), "");
  EXPECT_EQ(ini.ReadString("Info", "Missing", "dflt"), "dflt");
  EXPECT_EQ(ini.ReadString("Info", "Web"), "http://x");
  // The group name is trimmed and text after "]" is ignored. "#" does not start a comment.
  EXPECT_EQ(ini.ReadString("Settings", "LANGUAGE"), "deutsch.lng#7|");
  EXPECT_EQ(ini.ReadString("Settings", "Titel", "none"), "none");
  // Keys before any group belong to the group "".
  EXPECT_EQ(ini.ReadString("", "top"), "before any group");
  // Groups and keys keep their first spelling and the order in which they first appear. A line
  // with no key before "=" adds nothing.
  EXPECT_EQ(ini.Groups(), (std::vector<std::string>{"", "Info", "settings"}));
  EXPECT_EQ(ini.Keys("info"), (std::vector<std::string>{"Titel", "Version", "Empty", "Web"}));
}

TEST(IniFile, WholeNumbers) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {
      {"1", 1},          {"-12", -12},       {"+7", 7},        {"12abc", 12},
      {"abc", 0},        {"", 0},            {"-", 0},         {" 5", 0},
      {"2147483647", 2147483647}, {"2147483648", INT32_MIN}, {"-2147483646", -2147483646},
      {"4294967297", 1},
  };
  // Parsing takes an optional sign and then digits until the first non-digit, so leading space
  // gives 0. The value wraps at 32 bits: 2147483648 becomes INT32_MIN, and 4294967297 (2^32 + 1)
  // becomes 1.
  for (const auto& c : cases) EXPECT_EQ(ParseWholeNumber(c.text), c.value) << c.text;
  IniFile ini = Parsed("[Task]\nDesktop = 1\nReboot = yes\n");
  EXPECT_EQ(ini.ReadInt("Task", "Desktop", 5), 1);
  // A value that is present but not a number reads as 0, not as the default.
  EXPECT_EQ(ini.ReadInt("Task", "Reboot", 5), 0);
  EXPECT_EQ(ini.ReadInt("Task", "Missing", 5), 5);
}

TEST(IniFile, EncodingsBecomeUtf8) {
  // Without a byte-order mark the bytes are Windows-1252.
  IniFile plain = Parsed("[A]\nk = Gr\xF6\xDF" "e \x80 \x93x\x94\n");
  EXPECT_EQ(plain.ReadString("A", "k"), "Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D");
  IniFile utf8 = Parsed("\xEF\xBB\xBF[A]\nk = Gr\xC3\xB6\xC3\x9F" "e\nbad = x\xC3(\n");
  EXPECT_EQ(utf8.ReadString("a", "K"), "Gr\xC3\xB6\xC3\x9F" "e");
  EXPECT_EQ(utf8.ReadString("A", "bad"), "x\xEF\xBF\xBD(");
}

TEST(IniFile, WritingKeepsLinesCommentsAndOrder) {
  IniFile ini = Parsed(
      ";; made by the package tool\n"
      "[Settings]\n"
      "ProgName=Velvadeck ; not a comment\n"
      "; keep me\n"
      "Version=0.15\n"
      "\n"
      "[Files]\n"
      "F0001=Velvadeck.exe\n");
  ini.WriteString("settings", "VERSION", "0.16");
  ini.WriteString("Settings", "ProgDir", "/opt/v/");
  ini.WriteString("Language", "OK", "Gut");
  ini.WriteString("Files", "F0002", "multi\r\nline");
  // Output always uses CRLF, and untouched lines come back byte for byte. A changed value rewrites
  // its line as "key = value" with the file's key spelling. A new key goes after its group's last
  // key, before the blank line, and a new group goes at the end. CR and LF in a value each become
  // a space.
  EXPECT_EQ(ini.Serialize(),
            ";; made by the package tool\r\n"
            "[Settings]\r\n"
            "ProgName=Velvadeck ; not a comment\r\n"
            "; keep me\r\n"
            "Version = 0.16\r\n"
            "ProgDir = /opt/v/\r\n"
            "\r\n"
            "[Files]\r\n"
            "F0001=Velvadeck.exe\r\n"
            "F0002 = multi  line\r\n"
            "[Language]\r\n"
            "OK = Gut\r\n");
  IniFile again = Parsed(ini.Serialize());
  EXPECT_EQ(again.ReadString("Settings", "Version"), "0.16");
  EXPECT_EQ(again.ReadString("Settings", "ProgName"), "Velvadeck ; not a comment");
  EXPECT_EQ(again.ReadString("Language", "OK"), "Gut");
}

TEST(IniFile, NonAsciiFilesAreWrittenAsUtf8WithMark) {
  IniFile ini = Parsed("[A]\nk = M\xFC" "ller\n");  // Windows-1252
  ini.WriteString("A", "j", "x");
  std::string bytes = ini.Serialize();
  // Converted non-ASCII text makes Serialize start with the UTF-8 mark, while ASCII-only text gets
  // none.
  EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF", 0), 0u);
  EXPECT_EQ(Parsed(bytes).ReadString("A", "k"), "M\xC3\xBC" "ller");
  EXPECT_EQ(Parsed("[A]\nk=v\n").Serialize(), "[A]\r\nk=v\r\n");
}

TEST(IniFile, SaveCreatesMissingFilesAndOneShotHelpersWork) {
  TestEnvironment env;
  std::string path = env.Root() + "/tmp/uninstall.dat";
  // WriteIniString creates a missing file but not missing folders.
  ASSERT_TRUE(WriteIniString(path, "Settings", "GUID", "{abc}"));
  ASSERT_TRUE(WriteIniString(path, "Settings", "ProgExe", "Velvadeck"));
  EXPECT_EQ(ReadWholeFile(path), "[Settings]\r\nGUID = {abc}\r\nProgExe = Velvadeck\r\n");
  EXPECT_EQ(ReadIniString(path, "settings", "guid"), "{abc}");
  EXPECT_EQ(ReadIniString(env.Root() + "/nothing.ini", "a", "b", "dflt"), "dflt");
  EXPECT_FALSE(WriteIniString(env.Root() + "/no/such/folder/x.ini", "a", "b", "c"));
}

TEST(IniFile, HugeOrBinaryFilesGiveDefaultsAndAreNotReplaced) {
  TestEnvironment env;
  std::string binary = env.WriteFile("binary.ini", std::string("[A]\nk=v\n\0\x01\x02", 11));
  std::string huge = env.WriteFile("huge.ini", "[A]\nk=v\n" + std::string(kMaxIniBytes, 'x'));
  std::string lines = env.WriteFile("lines.ini", "[A]\nk=v\n" + std::string(kMaxIniLines, '\n'));
  // Binary content, size or line count at the limits, and a folder all make Load fail and leave
  // the IniFile empty.
  for (const std::string& path : {binary, huge, lines, env.Root()}) {
    IniFile ini;
    EXPECT_FALSE(ini.Load(path)) << path;
    EXPECT_EQ(ini.ReadString("A", "k", "dflt"), "dflt") << path;
  }
  auto size = std::filesystem::file_size(binary);
  // A file that cannot be loaded is not overwritten, so its size is unchanged.
  EXPECT_FALSE(WriteIniString(binary, "A", "k", "w"));
  EXPECT_EQ(std::filesystem::file_size(binary), size);
}

}  // namespace
