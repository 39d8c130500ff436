// install's command table and the setup run.
#include "installer/main/install_command.h"

#include <functional>
#include <memory>

#include "installer/config/language_selection.h"
#include "installer/config/setup_settings.h"
#include "installer/config/show_config.h"
#include "installer/main/setup_options.h"
#include "installer/main/system_setup_host.h"
#include "installer/main/setup_folder.h"
#include "installer/package/package_reader.h"
#include "platform/os/program_path.h"
#include "platform/os/termination.h"
#include "setup_common/elevation.h"
#include "setup_common/folders.h"

namespace velva::installer {

namespace {

// argumentCount excludes the command word, so args must hold exactly argumentCount + 1 strings;
// argumentName appears only in the usage line.
struct Command {
  const char* name;
  size_t argumentCount;
  const char* argumentName;
  std::function<int(const std::vector<std::string>&, std::ostream&, std::ostream&)> run;
};

// The words the language files have no slot for, in the languages the
// delivered packages carry; anything else reads English.
struct HelpWords {
  const char* usage;
  const char* quiet;
  const char* hooks;
  const char* other;
  const char* help;
};

// Only 7 gets its own words; every other number, 0 included, gets the English set.
HelpWords WordsFor(int languageNumber) {
  if (languageNumber == 7) {
    return {"Aufruf: install [Optionen]",
            "ohne Fenster installieren (Ordner wie vorgegeben oder mit /P und /S)",
            "Hilfsprogramme: 1 davor und danach (Vorgabe), 2 nur davor, 3 nur danach, 0 keine",
            "\"-\" steht auch fuer \"/\"; unbekannte Optionen werden uebergangen.",
            "diese Liste"};
  }
  return {"usage: install [options]",
          "install without a window (folders as configured, or from /P and /S)",
          "hook programs: 1 before and after (default), 2 only before, 3 only after, 0 none",
          "\"-\" may stand for \"/\"; unknown options are ignored.", "this list"};
}

// Strips trailing colons and blanks from a label text, so "Folder: " becomes "Folder".
std::string TrimColon(std::string text) {
  while (!text.empty() && (text.back() == ':' || text.back() == ' ')) text.pop_back();
  return text;
}

int Help(std::ostream& out) {
  // The folder prepared from the running program supplies setup.ini and the language files, and it
  // is removed again at the end. When it is empty, settings and texts keep their defaults.
  StartupResult r = PrepareSetupFolder(os::ProgramPath());
  SetupSettings settings;
  std::string file;
  if (!r.setupFolder.empty()) {
    ReadStartSettings(r.setupFolder, settings);
    // The chooser returns "", so help never opens the language dialog; with no file, WordsFor gets
    // 0 and the words are English.
    file = SelectLanguageFile(settings.language, [](const std::string&) { return std::string(); });
  }
  std::string path = file.empty() ? r.setupFolder : setup::PathInsideFolder(r.setupFolder, file);
  InstallerTexts texts = LoadInstallerTexts(path, settings.titel, settings.version);
  out << HelpText(texts, file.empty() ? 0 : LanguageOfFile(settings.language, file));
  if (!r.setupFolder.empty()) RemoveSetupFolder(r.setupFolder);
  return 0;
}

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"--help", 0, "", [](const std::vector<std::string>&, std::ostream& out, std::ostream&) {
         return Help(out);
       }},
      {"/?", 0, "", [](const std::vector<std::string>&, std::ostream& out, std::ostream&) {
         return Help(out);
       }},
      {"--extract-only", 1, "FOLDER",
       [](const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
         return ExtractOnly(os::ProgramPath(), a[1], out, err);
       }},
      {"--show-config", 1, "SETUP_FOLDER",
       [](const std::vector<std::string>& a, std::ostream& out, std::ostream&) {
         return ShowConfig(a[1], out);
       }},
      {setup::kElevationHelperOption, 0, "",
       [](const std::vector<std::string>&, std::ostream&, std::ostream&) {
         return setup::RunElevationHelper();
       }},
  };
  return commands;
}

}  // namespace

int ExtractOnly(const std::string& programPath, const std::string& folder, std::ostream& out, std::ostream& err) {
  // st refers to the shared package state, so its error, unwritten names and entries are read
  // after the calls that fill them.
  const PackageState& st = CurrentPackage();
  if (!OpenPackage(programPath)) {
    // A failed open without a message is reported as a program with no package appended.
    err << "install: " << (st.error.empty() ? "no package is appended to " + programPath : st.error) << "\n";
    return 1;
  }
  ExtractPackage(folder, "");
  ClosePackage();
  if (!st.error.empty()) {
    err << "install: " << st.error << "\n";
    return 1;
  }
  // Every unwritten file is reported before the run fails with 1.
  for (const std::string& name : st.unwritten) err << "install: could not write " << name << "\n";
  if (!st.unwritten.empty()) return 1;
  out << "extracted " << st.entries.size() << " entries into " << folder << "\n";
  return 0;
}

std::string HelpText(const InstallerTexts& texts, int languageNumber) {
  HelpWords words = WordsFor(languageNumber);
  std::string title = texts[1];
  // Line feeds in text 1 become spaces, so the title stays on one line.
  for (char& c : title)
    if (c == '\n') c = ' ';
  return title + "\n" + words.usage + "\n\n" +
         "  /Q            " + words.quiet + "\n" +
         "  /P:FOLDER     " + TrimColon(texts[24]) + "\n" +
         "  /S:FOLDER     " + TrimColon(texts[25]) + "\n" +
         "  /R:N          " + words.hooks + "\n" +
         "  /?, --help    " + words.help + "\n" +
         "  --extract-only FOLDER, --show-config SETUP_FOLDER\n\n" + words.other + "\n";
}

int RunInstallCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Started again as the privileged helper (with the pipe's name on Windows).
  if (setup::IsElevationHelperCall(args)) return setup::RunElevationHelper(args);
  for (const Command& c : Commands()) {
    // Only args[0] is compared, and exactly, so "--HELP" is no command and goes on to the setup
    // run.
    if (args.empty() || args[0] != c.name) continue;
    if (args.size() != c.argumentCount + 1) {
      err << "usage: install " << c.name << " " << c.argumentName << "\n";
      // A wrong argument count returns 2, which is kept apart from the 1 that the commands return
      // on failure.
      return 2;
    }
    return c.run(args, out, err);
  }
  // Any other argument list, the empty one included, is a setup run whose options
  // ParseSetupOptions reads.
  std::unique_ptr<SetupHost> host = MakeSystemSetupHost(os::ProgramPath(), err);
  int code = RunSetup(ParseSetupOptions(args), *host, err);
  os::EndProcessIfRequested();  // a request in the last moments still ends the run as it meant
  return code;
}

}  // namespace velva::installer
