/*
 * Checks the installer's text table, indexed by slot from 1 to kInstallerTextCount. With no
 * language file, every slot gets an English default built from the title and version passed in,
 * and slot 17 is the only empty one. A language file replaces only the slots it defines, and the
 * rest keep their defaults. InstallerTextKey maps a slot to its group and key, and slots 0 and 80
 * map to empty names.
 */
#include "installer/config/installer_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/setup_common/test_environment.h"

using namespace velva::installer;
using namespace velva::setup::testing;

namespace {

// Adjacent string literals concatenate, so VELVA_TEST_DATA_DIR must expand to a string literal.
const std::string kData = VELVA_TEST_DATA_DIR "/config/";

TEST(InstallerTexts, NoLanguageFileGivesTheEnglishDefaults) {
  // An empty file name leaves the setup folder itself as the path.
  InstallerTexts texts = LoadInstallerTexts(kData + "delivered/", "Foo", "1.2");
  EXPECT_EQ(texts[1], "Install 'Foo'");
  EXPECT_EQ(texts[13], "Welcome to the installation of\n'Foo'");
  // The title and version given to the loader are placed into the default text: "Foo" quoted,
  // "1.2" bare.
  EXPECT_EQ(texts[14], "Drovanix will now install 'Foo' version 1.2 on your computer.");
  EXPECT_EQ(texts[17], "");
  EXPECT_EQ(texts[30], "Installation of\n'Foo'");
  EXPECT_EQ(texts[41], "Close Program 'Foo' first!");
  // The $Extension placeholder is left in the text, not filled in by the loader.
  EXPECT_EQ(texts[44], "Associate File Extension '$Extension' with the program?");
  EXPECT_EQ(texts[67], "Finish");
  EXPECT_EQ(texts[79], "Ready");
  // Every slot but 17 must be non-empty, so a new slot without a default fails here.
  for (int slot = 1; slot <= kInstallerTextCount; ++slot)
    EXPECT_EQ(texts[slot].empty(), slot == 17) << "text " << slot;
}

TEST(InstallerTexts, LanguageFileReplacesWhatItHas) {
  InstallerTexts texts = LoadInstallerTexts(kData + "delivered/deutsch.lng", "Velvadeck", "0.15");
  // A text taken from the file keeps $Titel unexpanded.
  EXPECT_EQ(texts[13], "Willkommen zur Installation von\n$Titel");
  EXPECT_EQ(texts[15], "Klicken Sie auf 'Weiter'.");
  EXPECT_EQ(texts[30], "Installation von\n'Velvadeck'");
  EXPECT_EQ(texts[61], "Weiter");
  EXPECT_EQ(texts[74], "Alle(!) Dateien l\xC3\xB6schen.");  // Windows-1252 file
  // Slots the file lacks fall back to the English defaults, filled with this call's title and
  // version.
  EXPECT_EQ(texts[14], "Drovanix will now install 'Velvadeck' version 0.15 on your computer.");
  EXPECT_EQ(texts[62], "Back");
}

TEST(InstallerTexts, KeysOfTheSlots) {
  const struct {
    int slot;
    std::string group, key;
  } cases[] = {{1, "Install", "Window"},         {13, "Page01", "Titel"},
               {36, "Requester", "RQ1_Titel"},   {56, "FileVersion", "NotAvailable"},
               {60, "Buttons", "Login"},          {79, "Uninstaller", "Ready"},
               {0, "", ""},                       {80, "", ""}};
  for (const auto& c : cases) {
    InstallerTextSource source = InstallerTextKey(c.slot);
    EXPECT_EQ(source.group, c.group) << c.slot;
    EXPECT_EQ(source.key, c.key) << c.slot;
  }
  // An out-of-range slot also has an empty default text.
  EXPECT_EQ(DefaultInstallerText(80, "T", "V"), "");
}

}  // namespace
