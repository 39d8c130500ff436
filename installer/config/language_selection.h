// Which language file the installer loads. The list in [Settings] Language
// reads "file#number|file#number|": the number is the primary language
// (7 German, 9 English, 12 French, ...) and every entry ends in "|". The
// user's language is the system's (os::UserLocaleName). The dialog that asks
// when nothing matches is the caller's (installer/wizard/language_dialog.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace velva::installer {

struct LanguageEntry {
  std::string file;  // text before the first "#"
  int number = 0;    // whole number after it
};

// Entries = the number of "|"; entry i is the i-th "|"-separated field.
std::vector<LanguageEntry> ParseLanguageList(const std::string& list);

// The first entry's file name, used when the list has fewer than two entries.
std::string FirstLanguageFile(const std::string& list);

// The primary language number of a locale name ("de_DE.UTF-8" 7, "fr" 12,
// "C"/"POSIX" 9); 0 for empty or unknown names.
int LanguageNumberOfLocale(const std::string& locale);

// The user's language: the number of the system's locale name for messages.
int UserLanguageNumber();

// The number of the first entry naming `file`; 0 when none does.
int LanguageOfFile(const std::string& list, const std::string& file);

// The file of the last entry whose number equals `languageNumber`; "" when none.
std::string MatchLanguageFile(const std::string& list, int languageNumber);

// MatchLanguageFile with the user's language, which is kept for LanguageNumber.
std::string DetectLanguageFile(const std::string& list);

// The language found by the last DetectLanguageFile; 0 when it has not run.
int LanguageNumber();

// The dialog's lines: a space and each entry's file name up to its first ".".
std::vector<std::string> LanguageDialogLines(const std::string& list);

// The whole choice: one entry is taken as it is; otherwise the user's
// language, and when that matches nothing `choose` (the dialog, e.g.
// ChooseLanguageFile; it gets the list). "" means: no language file, also
// when `choose` is empty.
std::string SelectLanguageFile(const std::string& list,
                               const std::function<std::string(const std::string&)>& choose);

}  // namespace velva::installer
