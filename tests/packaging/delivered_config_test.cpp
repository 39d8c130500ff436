// The setup folder sources in packaging/: what setup.ini configures, and the
// German language file that gives every one of the installer's texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "installer/config/installer_texts.h"
#include "installer/config/show_config.h"
#include "installer/wizard/rich_text.h"
#include "platform/gfx/font.h"
#include "setup_common/ini_file.h"
#include "tests/setup_common/test_environment.h"

using namespace velva::installer;

namespace {

const std::string kPackaging = PACKAGING_DIR "/";

std::string ShowPackagingConfig() {
  std::ostringstream out;
  EXPECT_EQ(ShowConfig(kPackaging, out), 0);
  return out.str();
}

velva::setup::IniFile Load(const std::string& name) {
  velva::setup::IniFile file;
  EXPECT_TRUE(file.Load(kPackaging + name)) << name;
  return file;
}

// A text as the installer shows it: "|" is a line break in the two titles.
std::string Shown(int slot, std::string text) {
  if (slot == 13 || slot == 30) std::replace(text.begin(), text.end(), '|', '\n');
  return text;
}

TEST(DeliveredConfig, SetupIniGivesTheDeliveredValues) {
  velva::setup::testing::TestEnvironment env;
  const std::string report = ShowPackagingConfig();
  for (const char* line : {
           "Titel = Velvadeck", "Version = 0.15", "Date = 11.04.2007",
           "Author = Drovanix Spielesoftware", "Web = https://velvadeck.drovanix.example/",
           "EMail = ", "GUID = ", "Language = deutsch.lng#7|", "ProgExe = Velvadeck.exe",
           "DefaultDir = %ProgramFiles%\\Drovanix\\Velvadeck", "NoCopyExt = pref|",
           "Bitmap = side.bmp", "Desktop = 1", "StartProg = 1", "StartMenu = 1", "Reboot = 0",
           "NoUninstall = 0", "MutexString = ", "ScriptFile = ", "ProgLink = Velvadeck",
           "Help = ", "URL = ", "Exe = ", "Unistall = 0", "Entries = 1", "File = deutsch.lng",
           "Program folder name = Velvadeck", "Installation folder from = DefaultDir"}) {
    EXPECT_NE(report.find(std::string("\n") + line + "\n"), std::string::npos) << line;
  }
  const velva::setup::IniFile ini = Load("setup.ini");
  EXPECT_EQ(ini.ReadString("StartMenue", "DefaultDir", "-"), "Velvadeck");
  EXPECT_EQ(ini.ReadString("StartMenue", "Categories"), "Game;CardGame;");
  EXPECT_EQ(ini.ReadString("Settings", "IconID", "-"), "0");
  EXPECT_NE(ini.ReadString("Info", "PrgSize").find(" MB"), std::string::npos);
}

TEST(DeliveredConfig, EveryTextComesFromTheLanguageFile) {
  const velva::setup::IniFile lng = Load("deutsch.lng");
  const InstallerTexts texts = LoadInstallerTexts(kPackaging + "deutsch.lng", "Velvadeck", "0.15");
  // German spells these the same as the built-in English.
  const std::set<int> sameInBoth = {53, 72, 77};
  std::set<std::pair<std::string, std::string>> catalogue;
  for (int slot = 1; slot <= kInstallerTextCount; ++slot) {
    const InstallerTextSource key = InstallerTextKey(slot);
    catalogue.insert({key.group, key.key});
    ASSERT_TRUE(lng.HasKey(key.group, key.key)) << slot << " " << key.group << "/" << key.key;
    const std::string value = lng.ReadString(key.group, key.key);
    EXPECT_FALSE(value.empty()) << slot;
    EXPECT_EQ(texts[slot], Shown(slot, value)) << slot;
    if (!sameInBoth.count(slot)) {
      EXPECT_NE(texts[slot], DefaultInstallerText(slot, "Velvadeck", "0.15")) << "still English: " << slot;
    }
  }
  for (const std::string& group : lng.Groups()) {
    if (group == "Translation") continue;
    for (const std::string& key : lng.Keys(group))
      EXPECT_TRUE(catalogue.count({group, key})) << "not an installer text: " << group << "/" << key;
  }
}

TEST(DeliveredConfig, TextsNameTheProgramAndKeepTheirPlaceholders) {
  const InstallerTexts texts = LoadInstallerTexts(kPackaging + "deutsch.lng", "Velvadeck", "0.15");
  // The wizard shows these as they are: the name and version are written out.
  for (int slot : {1, 13, 14, 30, 33}) EXPECT_NE(texts[slot].find("'Velvadeck'"), std::string::npos) << slot;
  EXPECT_NE(texts[14].find("Version 0.15"), std::string::npos);
  EXPECT_EQ(texts[13], "Willkommen zur Installation von\n'Velvadeck'");
  EXPECT_EQ(texts[30], "Installation von\n'Velvadeck'");
  EXPECT_NE(texts[41].find("'$Titel'"), std::string::npos);
  EXPECT_NE(texts[44].find("'$Extension'"), std::string::npos);
  const velva::setup::IniFile ini = Load("setup.ini");
  EXPECT_EQ(ini.ReadString("Info", "Titel"), "Velvadeck") << "the texts above name this title";
  EXPECT_EQ(ini.ReadString("Info", "Version"), "0.15") << "text 14 names this version";
}

struct Fit {
  int slot;
  const char* around;  // "%" stands for the text, "@" for setup.ini's PrgSize
  int points;
  bool bold;
  int width;  // of the control, pixels
  int spare;  // pixels the control's frame or box takes
};

// Buttons (a 2-pixel frame on each side), check boxes and option buttons (the
// box before the text) and one-line labels of the wizard, its requesters and
// the uninstaller, in their fonts ("Arial" at the control's size).
const Fit kFits[] = {
    {61, "% >", 8, false, 65, 4},  {62, "< %", 8, false, 65, 4},  {64, "%", 8, false, 60, 4},
    {65, "%", 8, false, 65, 4},    {66, "%", 8, true, 80, 4},     {67, "%", 8, false, 60, 4},
    {68, "%", 8, false, 60, 4},    {69, "%", 8, false, 60, 4},    {63, "%", 8, false, 70, 4},
    {60, "%", 10, true, 80, 4},    {77, "%", 8, false, 60, 4},    {78, "%", 8, false, 70, 4},
    {79, "%", 8, false, 70, 4},    {58, "%", 8, false, 90, 0},    {59, "%", 8, false, 90, 0},
    {18, "%", 8, true, 415, 0},    {22, "%", 8, true, 415, 0},    {28, "%", 8, true, 415, 0},
    {19, "%", 8, false, 405, 0},   {23, "%", 8, false, 405, 0},   {29, "%", 8, false, 405, 0},
    {24, "%", 9, true, 375, 0},    {25, "%", 9, true, 375, 0},    {26, "%", 8, false, 370, 20},
    {27, "%", 9, false, 370, 20},  {34, "%", 9, false, 330, 20},  {2, "% @", 9, true, 330, 0},
    {20, "%", 9, false, 455, 20},  {21, "%", 9, false, 455, 20},  {70, "%", 8, true, 345, 0},
    {71, "%", 8, false, 335, 0},   {73, "%", 10, false, 380, 0},  {74, " %", 8, false, 380, 20},
};

// Width of text in pixels as the windows draw it: they size fonts at
// (points * 96 + 36) / 72 pixels, the renderer measured here at points * 4 / 3.
int WindowTextWidth(const std::string& text, int points, bool bold) {
  velva::gfx::Font* font =
      velva::gfx::OpenFont("Arial", points, bold ? velva::gfx::FONT_BOLD : velva::gfx::FONT_NORMAL);
  EXPECT_NE(font, nullptr);
  const int windowPixels = (points * 96 + 36) / 72;
  return (velva::gfx::FontTextWidth(font, text) * windowPixels * 3 + 4 * points - 1) / (4 * points);
}

TEST(DeliveredConfig, GermanTextsFitTheirControls) {
  const InstallerTexts texts = LoadInstallerTexts(kPackaging + "deutsch.lng", "Velvadeck", "0.15");
  const std::string prgSize = Load("setup.ini").ReadString("Info", "PrgSize");
  for (const Fit& fit : kFits) {
    std::string shown = fit.around;
    shown.replace(shown.find('%'), 1, texts[fit.slot]);
    if (shown.find('@') != std::string::npos) shown.replace(shown.find('@'), 1, prgSize);
    EXPECT_LE(WindowTextWidth(shown, fit.points, fit.bold) + fit.spare, fit.width)
        << "text " << fit.slot << ": " << shown;
  }
  // The welcome title: two centred lines in 12-point bold.
  for (const std::string& line : {std::string("Willkommen zur Installation von"), std::string("'Velvadeck'")})
    EXPECT_LE(WindowTextWidth(line, 12, true), 330) << line;
}

TEST(DeliveredConfig, ReadmeDescribesTheFiveGames) {
  const RichDocument readme = LoadRichTextFile(kPackaging + "readme.txt");
  ASSERT_TRUE(HasVisibleText(readme)) << readme.error;
  std::string text;
  for (const TextParagraph& p : readme.paragraphs)
    for (const TextRun& run : p.runs) text += run.text + "\n";
  for (const char* name : {"FreeCell", "Pyramid 13", "Pyramid HiLo", "Fast15", "Concentration",
                           "f\xC3\xBCnf Kartenspiele"})
    EXPECT_NE(text.find(name), std::string::npos) << name;
  EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos) << "read as UTF-8 throughout";
  EXPECT_EQ(text.find("zuletzt gespielte"), std::string::npos) << "every start opens FreeCell";
  EXPECT_NE(text.find("Strg+Z"), std::string::npos) << "FreeCell's undo is told";
}

}  // namespace
