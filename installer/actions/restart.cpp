/*
 * Asks for a system restart in German or English. The system's own prompt is tried first. Only
 * when it gives no answer does the installer ask itself, then request the restart and report the
 * system's reason if that fails. The overload taking two functions lets callers replace both
 * steps; the short overload passes the platform's calls.
 */
#include "installer/actions/restart.h"

#include "platform/os/restart.h"

namespace velva::installer {

namespace {

struct RestartWords {
  const char* title;
  const char* reason;       // for the system's prompt, which asks by itself
  const char* question;
  const char* refused;      // followed by the system's reason
  const char* doItYourself;
};

const RestartWords& WordsFor(int textLanguage) {
  static const RestartWords german{
      "Neustart", "Der Computer muss neu gestartet werden, um die Installation abzuschließen.",
      "Der Computer muss neu gestartet werden, um die Installation abzuschließen. Jetzt neu starten?",
      "Der Computer konnte nicht neu gestartet werden: ", "Bitte starten Sie ihn selbst neu."};
  static const RestartWords english{
      "Restart", "The computer must be restarted to complete the installation.",
      "The computer must be restarted to complete the installation. Restart now?",
      "The computer could not be restarted: ", "Please restart it yourself."};
  // Only 7 picks the German words; any other number, 0 included, gives English.
  return textLanguage == 7 ? german : english;
}

}  // namespace

void PromptRestart(setup::Requesters& ui, int textLanguage) {
  PromptRestart(ui, textLanguage, os::PromptSystemRestart, os::RequestSystemRestart);
}

void PromptRestart(setup::Requesters& ui, int textLanguage,
                   const std::function<std::optional<bool>(const std::string&)>& systemPrompt,
                   const std::function<bool(std::string&)>& restart) {
  const RestartWords& words = WordsFor(textLanguage);
  // Any answer from the system's prompt, yes or no, ends here; only an empty optional leads to the
  // installer's own question.
  if (systemPrompt(words.reason).has_value()) return;
  if (!ui.AskYesNo(words.title, words.question)) return;
  std::string why;
  // On failure restart fills why with the system's reason, which is shown after the refused text
  // and before the do-it-yourself line.
  if (!restart(why))
    ui.Message(words.title, words.refused + why + "\n" + words.doItYourself, setup::MessageIcon::Error);
}

}  // namespace velva::installer
