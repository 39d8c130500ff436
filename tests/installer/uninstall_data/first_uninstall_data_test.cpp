// The builder's first "uninstall.dat": exact text of the delivered form.
#include "installer/uninstall_data/first_uninstall_data.h"

#include <gtest/gtest.h>

using namespace velva::installer;

namespace {

// Lines end in CRLF and the [Settings] fields come in a fixed order. An empty dirs list writes no
// [Dirs] group, and files are numbered from F0001.
TEST(FirstUninstallData, DeliveredFormHasNoDirsGroup) {
  FirstUninstallData d;
  d.toolVersion = "1.0";
  d.progName = "Velvadeck";
  d.version = "0.15";
  d.files = {"Velvadeck.exe"};
  EXPECT_EQ(FormatFirstUninstallData(d),
            "; Uninstall data written by dvpack 1.0\r\n"
            "; The installer adds its own groups when it installs.\r\n"
            "[Settings]\r\nProgName = Velvadeck\r\nVersion = 0.15\r\nNoDelAll = 0\r\nMutexString = \r\n"
            "Script = 0\r\n[Files]\r\nF0001 = Velvadeck.exe\r\n");
}

// Each CR and LF in a value becomes a space, so "[Evil]" stays part of ProgName. Dirs follow
// [Files] as D0001 and onward.
TEST(FirstUninstallData, OptionsDirsAndUnsafeText) {
  FirstUninstallData d;
  d.progName = "Spiel\r\n[Evil]";
  d.noDelAll = true;
  d.script = true;
  d.files = {"a", "b\\c"};
  d.dirs = {"b"};
  std::string text = FormatFirstUninstallData(d);
  EXPECT_NE(text.find("ProgName = Spiel  [Evil]\r\n"), std::string::npos) << "line breaks cannot start a group";
  EXPECT_NE(text.find("NoDelAll = 1\r\n"), std::string::npos);
  EXPECT_NE(text.find("Script = 1\r\n"), std::string::npos);
  EXPECT_NE(text.find("[Files]\r\nF0001 = a\r\nF0002 = b\\c\r\n[Dirs]\r\nD0001 = b\r\n"), std::string::npos);
  d.progName = "Kartenspiel \xC3\xA4";
  // rfind at position 0 tests for a prefix: non-ASCII text makes the output start with the UTF-8
  // byte-order mark.
  EXPECT_EQ(FormatFirstUninstallData(d).rfind("\xEF\xBB\xBF;", 0), 0u) << "UTF-8 text gets a byte-order mark";
}

}  // namespace
