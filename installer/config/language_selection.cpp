/*
 * Turns the [Settings] Language list into entries and picks a language file from it. The user's
 * locale name is cut to its language code and mapped to a primary language number.
 * SelectLanguageFile takes a list of at most one entry as it is. Otherwise it tries the locale
 * match and calls the caller's chooser only when nothing matches.
 */
#include "installer/config/language_selection.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/os/locale.h"
#include "setup_common/ini_file.h"

namespace velva::installer {

namespace {

// Written only by DetectLanguageFile and read by LanguageNumber; it stays 0 before the first
// detection and after one whose locale maps to no number.
int lastLanguageNumber = 0;

// Primary language numbers of the other platform's language identifiers.
const std::map<std::string, int>& LanguageCodes() {
  static const std::map<std::string, int> codes = {
      {"ar", 1},  {"bg", 2},  {"ca", 3},  {"zh", 4},  {"cs", 5},  {"da", 6},  {"de", 7},
      {"el", 8},  {"en", 9},  {"es", 10}, {"fi", 11}, {"fr", 12}, {"he", 13}, {"hu", 14},
      {"is", 15}, {"it", 16}, {"ja", 17}, {"ko", 18}, {"nl", 19}, {"no", 20}, {"nb", 20},
      {"nn", 20}, {"pl", 21}, {"pt", 22}, {"rm", 23}, {"ro", 24}, {"ru", 25}, {"hr", 26},
      {"sr", 26}, {"bs", 26}, {"sk", 27}, {"sq", 28}, {"sv", 29}, {"th", 30}, {"tr", 31},
      {"ur", 32}, {"id", 33}, {"uk", 34}, {"be", 35}, {"sl", 36}, {"et", 37}, {"lv", 38},
      {"lt", 39}, {"fa", 41}, {"vi", 42}, {"hy", 43}, {"az", 44}, {"eu", 45}, {"mk", 47},
      {"af", 54}, {"ka", 55}, {"fo", 56}, {"hi", 57}, {"ms", 62}, {"kk", 63}, {"sw", 65},
      {"ga", 60}, {"gl", 86}, {"cy", 82},
  };
  return codes;
}

// Always yields one field more than there are separators: "a|b|" gives "a", "b" and "", and an
// empty text gives one empty field.
std::vector<std::string> SplitFields(const std::string& text, char separator) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
    fields.push_back(text.substr(start, end - start));
  fields.push_back(text.substr(start));
  return fields;
}

}  // namespace

std::vector<LanguageEntry> ParseLanguageList(const std::string& list) {
  std::vector<std::string> fields = SplitFields(list, '|');
  // Only fields closed by a "|" count, so the empty field after the last "|", or any text left
  // after it, is no entry.
  size_t count = static_cast<size_t>(std::count(list.begin(), list.end(), '|'));
  std::vector<LanguageEntry> entries;
  for (size_t i = 0; i < count; ++i) {
    std::vector<std::string> parts = SplitFields(fields[i], '#');
    entries.push_back({parts[0], parts.size() > 1 ? setup::ParseWholeNumber(parts[1]) : 0});
  }
  return entries;
}

std::string FirstLanguageFile(const std::string& list) {
  // For "de.lng#7|en.lng#9|" the cut at "#" gives "de.lng"; an entry written without "#" is cut at
  // its "|" instead.
  return list.substr(0, list.find('#')).substr(0, list.find('|'));
}

int LanguageNumberOfLocale(const std::string& locale) {
  std::string code = locale.substr(0, locale.find_first_of("_.@"));
  // This check runs before lowercasing, so it is case-sensitive; other codes are lowercased, so
  // "DE_at" maps like "de" to 7.
  if (code == "C" || code == "POSIX") return 9;
  std::transform(code.begin(), code.end(), code.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  auto it = LanguageCodes().find(code);
  return it == LanguageCodes().end() ? 0 : it->second;
}

int UserLanguageNumber() {
  std::string locale = os::UserLocaleName();
  return locale.empty() ? 0 : LanguageNumberOfLocale(locale);
}

int LanguageOfFile(const std::string& list, const std::string& file) {
  for (const LanguageEntry& e : ParseLanguageList(list))
    if (e.file == file) return e.number;
  return 0;
}

std::string MatchLanguageFile(const std::string& list, int languageNumber) {
  std::string file;
  for (const LanguageEntry& entry : ParseLanguageList(list))
    if (entry.number == languageNumber) file = entry.file;
  return file;
}

std::string DetectLanguageFile(const std::string& list) {
  lastLanguageNumber = UserLanguageNumber();
  return MatchLanguageFile(list, lastLanguageNumber);
}

int LanguageNumber() { return lastLanguageNumber; }

std::vector<std::string> LanguageDialogLines(const std::string& list) {
  std::vector<std::string> lines;
  for (const LanguageEntry& entry : ParseLanguageList(list))
    lines.push_back(" " + entry.file.substr(0, entry.file.find('.')));
  return lines;
}

std::string SelectLanguageFile(const std::string& list,
                               const std::function<std::string(const std::string&)>& choose) {
  // Zero or one "|" means at most one entry, so neither the locale nor the chooser is consulted.
  if (std::count(list.begin(), list.end(), '|') <= 1) return FirstLanguageFile(list);
  std::string file = DetectLanguageFile(list);
  if (!file.empty()) return file;
  return choose ? choose(list) : "";
}

}  // namespace velva::installer
