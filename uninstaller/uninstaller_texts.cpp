/*
 * Fills the numbered text slots from the uninstall data: the program name and version come from
 * [Settings], and every language key comes from [Language] with its English default when the key
 * is missing. After the table is read, the program name replaces "$Titel" in the running-program
 * message, and slot 6 joins the name and the version.
 */
#include "uninstaller/uninstaller_texts.h"

namespace velva::uninstaller {

namespace {

struct TextSource {
  int slot;
  const char* key;
  const char* fallback;
};

// Each entry ties a slot to its [Language] key and default; slots 1 and 6 are absent because they
// are built from [Settings] below.
constexpr TextSource kLanguageTexts[] = {
    {kTitle, "Titel", "Uninstall Program"},
    {kHeaderMsg, "Msg", "Program files and registry entries will be removed."},
    {kVersionWord, "Version", "Version"},
    {kRemoveInfo, "UninstInfo", "Remove the following program from your computer:"},
    {kDeleteAll, "DelAll", "Delete all(!) files in the directory (including user files)."},
    {kFailure, "Error", "Uninstalling program not possible."},
    {kCompleted, "Status", "Uninstalling completed."},
    {kRunning, "Mutex", "Close Program '$Titel' first!|Then press OK!"},
    {kLoginTitle, "Logon", "Login as administrator"},
    {kLoginUser, "User", "Username:"},
    {kLoginPassword, "Password", "Password:"},
    {kLoginErrorTitle, "RQ_Titel", "Error - Login"},
    {kLoginError, "RQ_Msg", "Login failed."},
    {kOk, "OK", "OK"},
    {kCancel, "Cancel", "Cancel"},
    {kReady, "Ready", "Ready"},
    {kLoginButton, "Login", "Login"},
};

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a program name that itself contains the pattern
  // is not expanded again.
  for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
    text.replace(pos, from.size(), to);
}

}  // namespace

UninstallerTexts LoadUninstallerTexts(const setup::IniFile& data) {
  UninstallerTexts texts;
  texts[kProgName] = data.ReadString("Settings", "ProgName");
  for (const TextSource& source : kLanguageTexts)
    texts[source.slot] = data.ReadString("Language", source.key, source.fallback);
  ReplaceAll(texts[kRunning], "$Titel", texts[kProgName]);
  const std::string version = data.ReadString("Settings", "Version");
  texts[kNameAndVersion] = texts[kProgName];
  // Example: ProgName "Foo", Version "2.1" and the default word give "Foo (Version 2.1)"; an empty
  // Version leaves just "Foo".
  if (!version.empty()) texts[kNameAndVersion] += " (" + texts[kVersionWord] + " " + version + ")";
  return texts;
}

}  // namespace velva::uninstaller
