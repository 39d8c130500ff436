/*
 * Tests the language list, a string of "file#number|" entries, and the language choice made from
 * it. Parsing, first-file lookup, dialog lines and matching by number are checked on plain
 * strings. Locale names map to language numbers, and LC_ALL, LC_MESSAGES and LANG are consulted in
 * priority order. SelectLanguageFile takes the entry whose number matches the user's language;
 * with no match it calls an injected chooser and returns its answer, with fewer than two entries
 * it takes the first file without detecting anything, and it records the detected number for
 * LanguageNumber().
 */
#include "installer/config/language_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/setup_common/test_environment.h"

using namespace velva::installer;
using namespace velva::setup::testing;

namespace {

// Each entry ends with '|'; the parser relies on that terminator.
const std::string kTwo = "deutsch.lng#7|english.lng#9|";

// Stands in for the dialog: records what it was offered and picks a line.
struct FakeDialog {
  int calls = 0;
  std::vector<std::string> offered;
  std::string answer;
  // The lambda captures this, so the FakeDialog must outlive every SelectLanguageFile call given
  // its chooser. An empty answer plays a closed window.
  std::function<std::string(const std::string&)> Chooser() {
    return [this](const std::string& list) {
      ++calls;
      offered = LanguageDialogLines(list);
      return answer;
    };
  }
};

TEST(LanguageSelection, ListParsing) {
  std::vector<LanguageEntry> entries = ParseLanguageList(kTwo);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].file, "deutsch.lng");
  EXPECT_EQ(entries[0].number, 7);
  EXPECT_EQ(entries[1].file, "english.lng");
  EXPECT_EQ(entries[1].number, 9);
  // Text after the last '|' is dropped, so an unterminated last entry is lost and this list has
  // one entry.
  EXPECT_EQ(ParseLanguageList("deutsch.lng#7|english.lng#9").size(), 1u);
  EXPECT_EQ(ParseLanguageList("").size(), 0u);
  // A non-numeric number reads as 0, and an entry without '#' keeps its whole text as the file
  // name.
  EXPECT_EQ(ParseLanguageList("a#x|b|").at(0).number, 0);
  EXPECT_EQ(ParseLanguageList("a#x|b|").at(1).file, "b");
  EXPECT_EQ(FirstLanguageFile(kTwo), "deutsch.lng");
  // Only the first entry counts, even when it has no '#'.
  EXPECT_EQ(FirstLanguageFile("plain.lng|x#9|"), "plain.lng");
  EXPECT_EQ(FirstLanguageFile(""), "");
  // Each dialog line is a space and the file name without ".lng".
  EXPECT_EQ(LanguageDialogLines(kTwo), (std::vector<std::string>{" deutsch", " english"}));
  EXPECT_EQ(MatchLanguageFile("a.lng#7|b.lng#7|", 7), "b.lng");  // the last match wins
  // A number that no entry carries yields an empty file name.
  EXPECT_EQ(MatchLanguageFile(kTwo, 12), "");
}

TEST(LanguageSelection, LocaleNames) {
  const struct {
    const char* locale;
    int number;
  } cases[] = {
      {"de_DE.UTF-8", 7}, {"de_AT", 7},  {"en_US.UTF-8", 9}, {"fr_FR@euro", 12},
      {"es", 10},         {"it_IT", 16}, {"nl_NL", 19},      {"pt_BR", 22},
      {"ro_RO", 24},      {"ru_RU", 25}, {"tr_TR", 31},      {"C", 9},
      {"POSIX", 9},       {"C.UTF-8", 9}, {"", 0},           {"xx_YY", 0},
  };
  // The language code before '_', '.' or '@' decides, so "de_AT" and "de_DE.UTF-8" both give 7 and
  // "fr_FR@euro" gives 12. "C", "POSIX" and "C.UTF-8" count as English (9), while empty or unknown
  // codes give 0.
  for (const auto& c : cases) EXPECT_EQ(LanguageNumberOfLocale(c.locale), c.number) << c.locale;
}

TEST(LanguageSelection, LocaleVariablesInTheirOrder) {
  TestEnvironment env;
  if (TestEnvironment::kWindowsFolders)
    GTEST_SKIP() << "Windows names the user's language itself; LANG and LC_* are POSIX's";
  // With none of the three variables set, the user language is 0.
  EXPECT_EQ(UserLanguageNumber(), 0);
  env.Set("LANG", "fr_FR.UTF-8");
  EXPECT_EQ(UserLanguageNumber(), 12);
  // LC_MESSAGES outranks LANG.
  env.Set("LC_MESSAGES", "de_DE.UTF-8");
  EXPECT_EQ(UserLanguageNumber(), 7);
  // LC_ALL outranks both.
  env.Set("LC_ALL", "en_GB.UTF-8");
  EXPECT_EQ(UserLanguageNumber(), 9);
  // An empty LC_ALL counts as unset, so LC_MESSAGES decides again.
  env.Set("LC_ALL", "");
  EXPECT_EQ(UserLanguageNumber(), 7);
}

TEST(LanguageSelection, GermanSystemLoadsGermanWithoutTheDialog) {
  TestEnvironment env;
  env.Set("LANG", "de_DE.UTF-8");
  FakeDialog dialog;
  // German (7) matches deutsch.lng#7, so the file is taken without calling the chooser.
  EXPECT_EQ(SelectLanguageFile(kTwo, dialog.Chooser()), "deutsch.lng");
  EXPECT_EQ(dialog.calls, 0);
  EXPECT_EQ(LanguageNumber(), 7);
}

TEST(LanguageSelection, FrenchSystemIsAskedWithBothLanguages) {
  TestEnvironment env;
  env.Set("LANG", "fr_FR.UTF-8");
  FakeDialog dialog;
  dialog.answer = "english.lng";
  // French (12) matches neither entry, so the chooser is asked once with both languages and its
  // answer is returned unchanged.
  EXPECT_EQ(SelectLanguageFile(kTwo, dialog.Chooser()), "english.lng");
  EXPECT_EQ(dialog.calls, 1);
  EXPECT_EQ(dialog.offered, (std::vector<std::string>{" deutsch", " english"}));
  // The detected number stays 12 even though English was chosen.
  EXPECT_EQ(LanguageNumber(), 12);
  dialog.answer = "";  // the window was closed
  EXPECT_EQ(SelectLanguageFile(kTwo, dialog.Chooser()), "");
}

TEST(LanguageSelection, OneEntryIsTakenOnEverySystemWithoutDetection) {
  TestEnvironment env;
  FakeDialog dialog;
  for (const char* locale : {"de_DE.UTF-8", "fr_FR.UTF-8", "en_US.UTF-8"}) {
    env.Set("LANG", locale);
    // LanguageNumber() keeps state between calls. These lists hold at most one complete entry, so
    // no detection runs and the number must not change.
    int before = LanguageNumber();
    EXPECT_EQ(SelectLanguageFile("deutsch.lng#7|english.lng#9", dialog.Chooser()), "deutsch.lng");
    // This is selected without the dialog, whatever LANG says.
    EXPECT_EQ(SelectLanguageFile("deutsch.lng#7|", dialog.Chooser()), "deutsch.lng");
    EXPECT_EQ(SelectLanguageFile("", dialog.Chooser()), "");
    EXPECT_EQ(LanguageNumber(), before) << locale;
  }
  EXPECT_EQ(dialog.calls, 0);
}

}  // namespace
