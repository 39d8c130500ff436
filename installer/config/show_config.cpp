/*
 * Prints a setup folder's configuration as the installer would read it, in the installer's own
 * order. ReadStartSettings supplies the language list, titel and version, and the language is
 * chosen without any dialog. The texts are then loaded from that file. Only after that does
 * ReadSetupSettings add the remaining keys, the previous choices and the derived values, all
 * written as sections of "name = value" lines.
 */
#include "installer/config/show_config.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "installer/config/installer_texts.h"
#include "installer/config/language_selection.h"
#include "installer/config/setup_settings.h"
#include "platform/os/utf8_path.h"
#include "setup_common/folders.h"

namespace velva::installer {

namespace {

std::string Escaped(const std::string& text) {
  std::string out;
  // Line feeds become the two characters "\n", so a multi-line text stays on one report line.
  for (char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
  return out;
}

void Line(std::ostream& out, const std::string& name, const std::string& value) {
  out << name << " = " << Escaped(value) << "\n";
}

// Numeric settings arrive here as int32_t or int and are widened to long.
void Line(std::ostream& out, const std::string& name, long value) {
  out << name << " = " << value << "\n";
}

void PrintSettings(const SetupSettings& s, std::ostream& out) {
  out << "[Info]\n";
  Line(out, "Titel", s.titel); Line(out, "Version", s.version); Line(out, "GUID", s.guid);
  Line(out, "PrgSize", s.prgSize); Line(out, "Web", s.web); Line(out, "Date", s.date);
  Line(out, "Author", s.author); Line(out, "EMail", s.email);
  out << "\n[Settings]\n";
  Line(out, "Language", s.language); Line(out, "ProgExe", s.progExe);
  Line(out, "DefaultDir", s.defaultDir); Line(out, "NoCopyExt", s.noCopyExt);
  Line(out, "Bitmap", s.bitmap);
  out << "\n[Task]\n";
  Line(out, "Desktop", s.desktop); Line(out, "StartProg", s.startProg);
  Line(out, "StartMenu", s.startMenu); Line(out, "Reboot", s.reboot);
  Line(out, "NoUninstall", s.noUninstall); Line(out, "MutexString", s.mutexString);
  Line(out, "ScriptFile", s.scriptFile); Line(out, "ProgParameter", s.progParameter);
  out << "\n[StartMenue]\n";
  Line(out, "DefaultDir", s.startMenuDefaultDir); Line(out, "ProgLink", s.progLink);
  Line(out, "Help", s.help); Line(out, "URL", s.url); Line(out, "Exe", s.exe);
  Line(out, "Unistall", s.uninstallLink);
  out << "\n[UserTask]\n";
  Line(out, "Number", s.userTaskNumber);
  for (size_t i = 0; i < s.userTasks.size(); ++i)
    Line(out, "(task " + std::to_string(i + 1) + ")", s.userTasks[i]);
}

void PrintDerived(const SetupSettings& s, std::ostream& out) {
  static const char* const kSources[] = {"DefaultDir", "previous installation", "/P"};
  out << "\n[Previous installation]\n";
  Line(out, "InstallDir", s.previousInstallDir); Line(out, "StartMenu", s.previousStartMenu);
  Line(out, "DesktopIcon", s.previousDesktopIcon);
  out << "\n[Derived]\n";
  Line(out, "Program folder name", s.programFolderName);
  Line(out, "Installation folder", s.installFolder);
  // The clamp keeps the index inside kSources' three names whatever installFolderSource holds.
  Line(out, "Installation folder from", kSources[std::clamp(s.installFolderSource, 0, 2)]);
  Line(out, "Start-menu folder", s.startMenuFolder);
  Line(out, "Desktop icon", s.desktopIcon ? 1 : 0);
  Line(out, "Program files folder", setup::SpecialFolder(-6));
  Line(out, "Start-menu programs folder", setup::SpecialFolder(2));
  Line(out, "Desktop folder", setup::SpecialFolder(0));
}

// The language file as the installer would choose it, without the dialog.
std::string PrintLanguage(const std::string& list, std::ostream& out) {
  out << "\n[Language]\n";
  size_t entries = static_cast<size_t>(std::count(list.begin(), list.end(), '|'));
  Line(out, "Entries", static_cast<long>(entries));
  // Mirrors SelectLanguageFile without its chooser. DetectLanguageFile also stores the user's
  // number, so LanguageNumber is printed only when detection has just run.
  std::string file = entries <= 1 ? FirstLanguageFile(list) : DetectLanguageFile(list);
  if (entries > 1) Line(out, "User language", LanguageNumber());
  if (entries > 1 && file.empty())
    out << "; no entry matches the user language: the installer asks; defaults shown\n";
  Line(out, "File", file);
  return file;
}

}  // namespace

int ShowConfig(const std::string& dir, std::ostream& out) {
  std::error_code error;
  // The error_code overload does not throw; a path that cannot be checked reports false and is
  // treated as not a folder.
  if (!std::filesystem::is_directory(os::Utf8Path(setup::NativePath(dir)), error)) {
    out << "Not a folder: " << dir << "\n";
    return 1;
  }
  SetupSettings settings;
  ReadStartSettings(dir, settings);
  std::string file = PrintLanguage(settings.language, out);
  // Needs titel and version from ReadStartSettings, since the default texts are built from them.
  InstallerTexts texts =
      LoadInstallerTexts(setup::PathInsideFolder(dir, file), settings.titel, settings.version);
  // Empty overrides, so the derived folders are those of a run without /P and /S.
  ReadSetupSettings(dir, FolderOverrides{}, settings);
  out << "\n";
  PrintSettings(settings, out);
  PrintDerived(settings, out);
  out << "\n[Texts]\n";
  // Slots run 1 to kInstallerTextCount because InstallerTexts leaves slot 0 unused.
  for (int slot = 1; slot <= kInstallerTextCount; ++slot) {
    InstallerTextSource source = InstallerTextKey(slot);
    Line(out, std::to_string(slot) + " " + source.group + "/" + source.key, texts[slot]);
  }
  return 0;
}

}  // namespace velva::installer
