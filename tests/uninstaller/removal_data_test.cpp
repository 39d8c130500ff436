// Reading "uninstall.dat": the values and texts the uninstaller works with,
// and the files it refuses to act on.
#include "uninstaller/removal_data.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/os/folder_separator.h"

using namespace velva::uninstaller;
using namespace std::string_literals;

namespace {

// Besides the groups themselves, the input has a UTF-8 byte-order mark, a ";" comment line, CRLF
// line ends, and one key with no spaces around "=" ("Script=1"), and the parse must accept every
// one of them.
TEST(RemovalData, SettingsListsRecordsAndTexts) {
  RemovalData data;
  DataLoad load = ParseRemovalData(
      "\xEF\xBB\xBF; comment\r\n[Settings]\r\nProgName = Velvadeck\r\nVersion = 0.15\r\nProgDir = /opt/V\r\n"
      "NoDelAll = 1\r\nScript=1\r\nLoginAdmin = 1\r\n"
      "[Files]\r\nF0001 = Velvadeck.exe\r\nF0002 = data\\a.bin\r\n[Dirs]\r\nD0001 = data\r\n"
      "[StartMenu]\r\nHelp = /m/Help.desktop\r\n[UserTask]\r\nNumber = 3\r\nTask1 = 5|/x\r\nTask3 = 6|1|K|V\r\n"
      "[Language]\r\nTitel = Programm entfernen\r\nMutex = Erst '$Titel' schlie\xC3\x9f" "en!|Dann OK!\r\n",
      data);
  ASSERT_EQ(load.status, DataStatus::Ok) << load.problem;
  // The settings have no ProgExe line, so the field keeps "-1".
  EXPECT_EQ(data.progExe, "-1") << "missing ProgExe";
  // "/opt/V" is given without a final separator and comes back with the platform's one appended.
  EXPECT_EQ(data.progDir, "/opt/V" + std::string(velva::os::kFolderSeparatorText)) << "a final separator is added";
  EXPECT_EQ(data.noDelAll, 1);
  EXPECT_EQ(data.script, 1);
  EXPECT_EQ(data.loginAdmin, 1);
  EXPECT_EQ(data.files, (std::vector<std::string>{"Velvadeck.exe", "data\\a.bin"}));
  EXPECT_EQ(data.dirs, (std::vector<std::string>{"data"}));
  EXPECT_EQ(data.startMenuLinks[2], "/m/Help.desktop");
  // Number says 3, but only Task1 and Task3 exist, so there are two records and the missing Task2
  // leaves no empty slot.
  EXPECT_EQ(data.records, (std::vector<std::string>{"5|/x", "6|1|K|V"}));
  EXPECT_EQ(data.texts[kProgName], "Velvadeck");
  EXPECT_EQ(data.texts[kTitle], "Programm entfernen");
  // "$Titel" in the Mutex text becomes the program name, and the "|" between the two parts stays
  // in the text.
  EXPECT_EQ(data.texts[kRunning], "Erst 'Velvadeck' schlie\xC3\x9f" "en!|Dann OK!");
  EXPECT_EQ(data.texts[kNameAndVersion], "Velvadeck (Version 0.15)");
  // Texts that [Language] does not set keep their English defaults.
  EXPECT_EQ(data.texts[kHeaderMsg], "Program files and registry entries will be removed.");
  EXPECT_EQ(data.texts[kCancel], "Cancel");
}

// With no Version line, kNameAndVersion is the bare name "Foo", not "Foo (Version ...)".
TEST(RemovalData, DefaultsWithoutLanguageOrVersion) {
  RemovalData data;
  ASSERT_EQ(ParseRemovalData("[Settings]\nProgName = Foo\n", data).status, DataStatus::Ok);
  EXPECT_EQ(data.texts[kNameAndVersion], "Foo");
  EXPECT_EQ(data.texts[kRunning], "Close Program 'Foo' first!|Then press OK!");
  EXPECT_EQ(data.texts[kTitle], "Uninstall Program");
  EXPECT_EQ(data.texts[kLoginButton], "Login");
  // A file without a [UserTask] group gives no records.
  EXPECT_TRUE(data.records.empty());
}

TEST(RemovalData, DamagedFilesAreRecognised) {
  const struct {
    std::string name, bytes;
    // The "binary" case needs the std::string literal suffix: a plain string literal would end at
    // the embedded NUL byte and never reach the parser.
    DataStatus status;
  } cases[] = {
      {"empty", "", DataStatus::Missing},
      {"binary", "[Settings]\nProgName = a\0b\n"s, DataStatus::Damaged},
      {"endless line", "[Settings]\nProgName = " + std::string(40000, 'x') + "\n", DataStatus::Damaged},
      {"huge", "[Settings]\n" + std::string(kMaxDataBytes, '\n'), DataStatus::Damaged},
      {"no settings", "just some text\nF0001 = /etc/passwd\n", DataStatus::Damaged},
      {"too many lines", "[Settings]\n" + std::string(300000, '\n'), DataStatus::Damaged},
  };
  for (const auto& c : cases) {
    RemovalData data;
    DataLoad load = ParseRemovalData(c.bytes, data);
    EXPECT_EQ(load.status, c.status) << c.name;
    if (c.status == DataStatus::Damaged) {
      EXPECT_FALSE(load.problem.empty()) << c.name;
    }
    // A rejected file must leave every list empty, even "no settings", whose F0001 line would
    // otherwise name a path.
    EXPECT_TRUE(data.files.empty()) << c.name;
  }
  std::string many = "[Settings]\n[Files]\n";
  // The loop runs from 0 through kMaxListedItems, which writes kMaxListedItems + 1 entries, one
  // over the limit.
  for (size_t i = 0; i <= kMaxListedItems; ++i) many += "F" + std::to_string(i) + "=a\n";
  RemovalData data;
  EXPECT_EQ(ParseRemovalData(many, data).status, DataStatus::Damaged);
  RemovalData numbered;
  // Keys are matched without regard to case (TASK2 counts), records are ordered by their number,
  // and the first Task2 wins over the later duplicate. Task02 with a leading zero and Task10001
  // are dropped, while task10000 is kept. A Number as large as the int range does not make the
  // file damaged, so the result is b, c, z.
  ASSERT_EQ(ParseRemovalData("[Settings]\n[UserTask]\nNumber = 2147483647\nTask3=c\ntask10000=z\nTASK2=b\n"
                             "Task10001=over\nTask02=lead\nTask2=second\n",
                             numbered).status,
            DataStatus::Ok);
  EXPECT_EQ(numbered.records, (std::vector<std::string>{"b", "c", "z"}));
}

}  // namespace
