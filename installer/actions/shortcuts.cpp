/*
 * Builds the installation's shortcuts. The desktop and start-menu entries become ShortcutRequest
 * values, which ShortcutFor turns into os::Shortcut and CreateShortcut writes after recording the
 * link file in the session journal. CreateStartMenuEntries resolves and creates the menu folder,
 * stores it in session.startMenuFolder, fills it through AddStartMenuShortcuts and then refreshes
 * it. RefreshStartMenu reads that stored folder, so it does nothing until the folder has been set.
 * Every link name passes through LinkIn, which gives "" for blank names so the shortcut is
 * skipped.
 */
#include "installer/actions/shortcuts.h"

#include <cctype>

#include "installer/actions/native_paths.h"
#include "installer/actions/program_files.h"
#include "installer/actions/uninstall_entry.h"
#include "platform/os/shortcuts.h"
#include "platform/os/termination.h"
#include "setup_common/command_line.h"
#include "setup_common/folders.h"

namespace velva::installer {

namespace {

// The icon source the configuration names for addresses on the other platform.
constexpr char kAddressIcon[] = "C:\\WINDOWS\\system32\\url.dll";

// Strips only the space character, not tabs, from both ends. An empty or all-space text gives ""
// through the npos check. Example: "  Help " has its first non-space at 2 and its last at 5, so
// substr(2, 4) gives "Help".
std::string TrimSpaces(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The single arguments text is split into separate arguments. The "|" icon marker becomes an empty
// icon file, and negative icon indices are clamped to 0. showCommand and hotKey are not carried
// over into the os::Shortcut.
os::Shortcut ShortcutFor(const ShortcutRequest& request) {
  os::Shortcut shortcut;
  shortcut.target = request.target;
  shortcut.arguments = setup::SplitCommandLine(request.arguments);
  shortcut.workingFolder = request.workingFolder;
  shortcut.iconFile = request.iconFile == "|" ? "" : setup::NativePath(request.iconFile);
  shortcut.iconIndex = request.iconIndex < 0 ? 0 : request.iconIndex;
  shortcut.description = request.description;
  shortcut.categories = request.categories;
  shortcut.windowClass = request.windowClass;
  return shortcut;
}

// Full path of a shortcut named linkName in folder; "" when it would leave it.
std::string LinkIn(const std::string& folder, const std::string& linkName) {
  // A link name made only of spaces counts as missing. The name itself is not trimmed before
  // LinkFileName, so any leading spaces stay in the file name.
  if (folder.empty() || TrimSpaces(linkName).empty()) return "";
  return setup::PathInsideFolder(folder, LinkFileName(linkName));
}

// A shortcut with the installation's usual settings.
bool ProgramShortcut(InstallSession& session, const std::string& target, const std::string& link,
                     const std::string& workingFolder, const std::string& arguments,
                     const std::string& iconFile = "|", const std::string& windowClass = "") {
  // An empty target, for example a path that left the installation folder, or an empty link skips
  // the shortcut with false, and the journal is not touched.
  if (target.empty() || link.empty()) return false;
  // The fields follow ShortcutRequest's order: target, link file, working folder, arguments,
  // normal window 1, no description, hot key 0, the given icon, icon index 0. Categories stay
  // empty.
  ShortcutRequest request{target, link, workingFolder, arguments, 1, "", 0, iconFile, 0};
  request.windowClass = windowClass;
  return CreateShortcut(request, &session.journal);
}

// A shortcut that starts the installed program (ProgExe), with what the
// configuration says about it.
bool MainProgramShortcut(InstallSession& session, const std::string& link) {
  const SetupSettings& s = session.settings;
  // The working folder below is the installation folder itself, even when ProgExe lies in a
  // subfolder of it.
  const std::string target = setup::PathInsideFolder(session.installFolder, s.progExe);
  if (target.empty() || link.empty()) return false;
  ShortcutRequest request{target, link, session.installFolder, s.progParameter, 1, s.menuComment, 0, "|", 0};
  request.categories = s.menuCategories;
  // The window class comes from ProgExe's file name, so "Tool.exe" gives "tool".
  request.windowClass = WindowClassOf(s.progExe);
  return CreateShortcut(request, &session.journal);
}

// The folder part of a "\"-separated name, native with its final separator
// ("" for none).
std::string FolderPart(const std::string& name) {
  return FolderPartOf(setup::NativePath(name));
}

// Cuts at the first dot, so "my.app.exe" gives "my". A name without a dot is kept whole because
// find returns npos.
std::string FileNameUpToDot(const std::string& name) {
  std::string file = FileNamePartOf(setup::NativePath(name));
  return file.substr(0, file.find('.'));
}

// Each entry is optional and independent. Return values are ignored, so one failed shortcut does
// not stop the others. The Help, URL and uninstaller link names come from text slots 10, 11 and
// 12, which are "Help", "Homepage" and "Uninstall" in the default text table.
void AddStartMenuShortcuts(InstallSession& session, const std::string& menu) {
  const SetupSettings& s = session.settings;
  const std::string& install = session.installFolder;
  if (!s.progExe.empty()) MainProgramShortcut(session, LinkIn(menu, s.progLink));
  // Exe gets a link named after its file up to the first dot. It starts in Exe's own subfolder of
  // the installation, so "tools\conv.exe" gives link "conv" and working folder installation +
  // "tools\".
  if (!s.exe.empty())
    ProgramShortcut(session, setup::PathInsideFolder(install, s.exe), LinkIn(menu, FileNameUpToDot(s.exe)),
                    setup::PathInsideFolder(install, FolderPart(s.exe)), "");
  if (!s.help.empty())
    ProgramShortcut(session, setup::PathInsideFolder(install, s.help), LinkIn(menu, TrimSpaces(session.texts[10])),
                    install, "");
  // The address itself is the target, with no working folder and kAddressIcon as its icon.
  if (!s.url.empty())
    ProgramShortcut(session, s.url, LinkIn(menu, TrimSpaces(session.texts[11])), "", "", kAddressIcon);
  // The uninstaller entry takes its window class from the uninstaller's actual file name, so
  // "Uninstall.exe" gives "uninstall".
  if (s.uninstallLink != 0)
    ProgramShortcut(session, UninstallerPath(install), LinkIn(menu, TrimSpaces(session.texts[12])), install, "",
                    "|", WindowClassOf(UninstallerPath(install)));
}

}  // namespace

std::string WindowClassOf(const std::string& program) {
  std::string name = FileNameUpToDot(program);
  // The unsigned char cast keeps std::tolower defined for bytes above 127.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// With the ".desktop" extension named in the header, "App.lnk" becomes "App" and then
// "App.desktop", while "App.desktop" stays as it is. Only a lower-case ".lnk" with at least one
// character before it is dropped.
std::string LinkFileName(const std::string& linkName) {
  std::string name = linkName;
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".lnk") == 0) name.resize(name.size() - 4);
  const std::string ext = os::ShortcutExtension();
  if (name.size() < ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0) name += ext;
  return name;
}

bool CreateShortcut(const ShortcutRequest& request, Journal* journal) {
  if (request.linkFile.empty() || request.target.empty()) return false;
  // The journal entry comes before the write. If the journal refuses the file, nothing is written
  // and the result is false.
  if (journal != nullptr && !journal->FileWriting(request.linkFile)) return false;
  return os::WriteShortcut(request.linkFile, ShortcutFor(request));
}

bool CreateDesktopShortcut(InstallSession& session) {
  // Once termination is requested, no desktop shortcut is made and nothing is recorded.
  if (os::TerminationRequested()) return false;
  const SetupSettings& s = session.settings;
  std::string link = LinkIn(setup::SpecialFolder(0), s.progLink);
  bool made = MainProgramShortcut(session, link);
  // Recorded in silent mode too: the uninstaller removes only what is recorded.
  if (made) session.desktopShortcut = link;
  return made;
}

bool CreateStartMenuEntries(InstallSession& session, const std::string& folder) {
  if (os::TerminationRequested()) return false;
  // An empty folder defaults to the raw ProgExe text up to its first dot. So "Tool.exe" gives
  // "Tool", and "bin\Tool.exe" gives the nested "bin\Tool".
  std::string relative = folder.empty() ? session.settings.progExe.substr(0, session.settings.progExe.find('.'))
                                        : folder;
  std::string programs = setup::SpecialFolder(2);
  // With no programs folder, a blank relative name, or a path outside the programs folder, menu is
  // "" and the function returns false.
  std::string menu = programs.empty() || TrimSpaces(relative).empty() ? ""
                                                                      : setup::PathInsideFolder(programs, relative);
  if (menu.empty()) return false;
  // The separator is added before the folder is stored, so session.startMenuFolder always ends in
  // one and link names can be joined to it.
  menu = setup::AddBackslash(menu);
  // If the folder cannot be made, startMenuFolder stays unset. RefreshStartMenu then does nothing,
  // and link tasks of types 1 and 3 fall back to the programs folder.
  if (!EnsureFolderJournaled(session, menu)) return false;
  session.startMenuFolder = menu;
  AddStartMenuShortcuts(session, menu);
  // The refresh comes after every entry has been written, so the menu shows the complete folder.
  RefreshStartMenu(session);
  return true;
}

void RefreshStartMenu(InstallSession& session) {
  if (!session.startMenuFolder.empty())
    os::RefreshStartMenuFolder(session.startMenuFolder, session.journal.Observer());
}

}  // namespace velva::installer
