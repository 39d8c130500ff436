// Shortcuts as freedesktop entries, start-menu folders as sub-menus of the
// application menu; associations live in mime_association.cpp.
#include "platform/os/shortcuts.h"

#include <algorithm>
#include <cctype>

#include "platform/os/file_changes.h"
#include "platform/os/posix/app_menu.h"
#include "platform/os/posix/desktop_entry.h"
#include "platform/os/posix/key_file.h"

namespace velva::os {

namespace {

// Document targets are opened through this program when it is executable; otherwise the target
// itself becomes the command.
constexpr char kOpener[] = "/usr/bin/xdg-open";
constexpr char kGroup[] = "Desktop Entry";
// 1 << 20 is 1048576 bytes; larger shortcut files are not read, and ReadShortcut then gives
// nullopt.
constexpr size_t kMaxEntryBytes = 1 << 20;

std::string FileName(const std::string& path) {
  size_t slash = path.rfind('/');
  return path.substr(slash == std::string::npos ? 0 : slash + 1);
}

// The shown name: the file name without the shortcut extension.
std::string EntryName(const std::string& linkFile) {
  // Example: "/x/Editor.desktop" gives "Editor". A file named just ".desktop" keeps its name,
  // because the name must be longer than the extension.
  std::string name = FileName(linkFile);
  const std::string ext = ShortcutExtension();
  if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
    name.resize(name.size() - ext.size());
  return name;
}

// The address icon the configuration names for the other system's shortcuts.
bool IsAddressIcon(const std::string& iconFile) {
  std::string name = FileName(iconFile);
  // Only the file name is compared, in lower case, so any folder and any letter case match.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return name == "url.dll";
}

void SetCommand(DesktopEntry& entry, const Shortcut& shortcut) {
  // A regular file that is not executable counts as a document and is opened with kOpener,
  // dropping the shortcut's arguments. Programs, folders and everything else run as target plus
  // arguments.
  bool document = KindOfPath(shortcut.target) == PathKind::File && !IsExecutableFile(shortcut.target);
  if (document && IsExecutableFile(kOpener)) {
    entry.command = {kOpener, shortcut.target};
    return;
  }
  entry.command = {shortcut.target};
  entry.command.insert(entry.command.end(), shortcut.arguments.begin(), shortcut.arguments.end());
}

DesktopEntry EntryFor(const std::string& linkFile, const Shortcut& shortcut) {
  DesktopEntry entry;
  entry.name = EntryName(linkFile);
  entry.comment = shortcut.description;
  // Addresses become Link entries with only name, comment, icon and URL. Command, working folder,
  // categories and window class apply only to other targets.
  bool address = IsAddressTarget(shortcut.target);
  std::string iconFile = shortcut.iconFile.empty() ? shortcut.target : shortcut.iconFile;
  // The icon falls back to the target when none is given. The flag is true for addresses and for
  // the address icon name.
  entry.icon = DesktopIconFor(iconFile, address || IsAddressIcon(shortcut.iconFile));
  if (address) {
    entry.kind = DesktopEntry::Kind::Link;
    entry.url = shortcut.target.rfind("www.", 0) == 0 ? "https://" + shortcut.target : shortcut.target;
    return entry;
  }
  SetCommand(entry, shortcut);
  entry.workingFolder = shortcut.workingFolder;
  entry.categories = DesktopCategories(shortcut.categories);
  entry.startupWMClass = shortcut.windowClass;
  return entry;
}

// The file's string escapes taken back ("\s", "\n", "\t", "\r", "\\").
std::string Unescaped(const std::string& value) {
  // A backslash as the last character is kept. Any other escaped character stands for itself, so
  // "\\" gives one backslash and "\q" gives "q".
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    char c = value[++i];
    out += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
  }
  return out;
}

// Exec split into its arguments: quotes group, "\" escapes inside them,
// "%%" is one "%".
std::vector<std::string> ExecArguments(const std::string& exec) {
  // Example: "my app" --x 100%% gives the arguments "my app", "--x" and "100%". Unquoted spaces
  // end an argument, and a pair of quotes makes an argument even when empty. A single '%' such as
  // in "%f" is kept as it is.
  std::vector<std::string> out;
  std::string current;
  bool inArgument = false, quoted = false;
  for (size_t i = 0; i < exec.size(); ++i) {
    char c = exec[i];
    if (quoted && c == '\\' && i + 1 < exec.size()) {
      current += exec[++i];
    } else if (c == '"') {
      quoted = !quoted;
      inArgument = true;
    } else if (c == ' ' && !quoted) {
      if (inArgument) out.push_back(current);
      current.clear();
      inArgument = false;
    } else {
      if (c == '%' && i + 1 < exec.size() && exec[i + 1] == '%') ++i;
      current += c;
      inArgument = true;
    }
  }
  if (inArgument) out.push_back(current);
  return out;
}

std::string Value(const KeyFileText& file, const char* key) {
  return Unescaped(file.Get(kGroup, key).value_or(""));
}

}  // namespace

const char* ShortcutExtension() { return ".desktop"; }

bool WriteShortcut(const std::string& linkFile, const Shortcut& shortcut) {
  if (linkFile.empty() || shortcut.target.empty()) return false;
  return WriteDesktopEntry(linkFile, EntryFor(linkFile, shortcut));
}

std::optional<Shortcut> ReadShortcut(const std::string& linkFile) {
  std::string text;
  if (!ReadFileLimited(linkFile, kMaxEntryBytes, text)) return std::nullopt;
  KeyFileText file(text);
  Shortcut shortcut;
  // Exec is unescaped before it is split, so the file's escapes apply first and the quoting rules
  // second.
  std::vector<std::string> command = ExecArguments(Value(file, "Exec"));
  // For Type=Link the target is the URL and Exec is ignored; otherwise the first Exec argument is
  // the target. A shortcut is returned even when no target was found.
  if (Value(file, "Type") == "Link") {
    shortcut.target = Value(file, "URL");
  } else if (!command.empty()) {
    shortcut.target = command[0];
    shortcut.arguments.assign(command.begin() + 1, command.end());
  }
  shortcut.workingFolder = Value(file, "Path");
  shortcut.iconFile = Value(file, "Icon");
  shortcut.description = Value(file, "Comment");
  shortcut.categories = Value(file, "Categories");
  shortcut.windowClass = Value(file, "StartupWMClass");
  return shortcut;
}

bool RefreshStartMenuFolder(const std::string& folder, const ChangeObserver& observer) {
  return WriteMenuFolder(folder, observer);
}

bool RemoveStartMenuFolder(const std::string& folder) { return RemoveMenuFolder(folder); }

}  // namespace velva::os
