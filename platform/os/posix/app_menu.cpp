/*
 * Builds freedesktop menu files for a folder below the applications folder. MenuPathOf and
 * MenuParts turn the absolute folder into its path components, and MenuFileFor names the merged
 * ".menu" file from their identifier. WriteMenuFolder has MenuWriter build nested <Menu> levels
 * down to that folder, then its entries and sub-folders, collecting each ".directory" file the
 * text names. It then writes those files and the menu file, skipping any whose text is unchanged.
 * RemoveMenuFolder deletes the menu file and every ".directory" file carrying the menu's
 * identifier.
 */
#include "platform/os/file_replacement.h"
#include "platform/os/posix/app_menu.h"

#include <cstdio>

#include "platform/os/posix/desktop_entry.h"
#include "platform/os/file_changes.h"
#include "platform/os/folder_listing.h"
#include "platform/os/posix/xdg_folders.h"
#include "platform/os/special_folders.h"

namespace velva::os {

namespace {

constexpr char kPrefix[] = "drovanix-";
// Bounds the recursion in Contents: at most 16 sub-folder levels below the chosen folder are
// listed.
constexpr int kMaxDepth = 16;  // sub-folder levels listed in a menu

std::string ApplicationsFolder() {
  std::string data = XdgDataHome();
  return data.empty() ? "" : data + "/applications/";
}
std::string MergedMenusFolder() {
  std::string config = XdgConfigHome();
  return config.empty() ? "" : config + "/menus/applications-merged/";
}
std::string DirectoryFilesFolder() {
  std::string data = XdgDataHome();
  return data.empty() ? "" : data + "/desktop-directories/";
}

// Splits on "/" and drops empty pieces, so "/a//b/" gives {"a", "b"}.
std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start < path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    if (slash > start) parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

// A file-name-safe identifier: "-" between components, any other byte
// outside [A-Za-z0-9._] as "%" + two hex digits, so different paths never meet.
std::string Identifier(const std::vector<std::string>& parts, size_t count) {
  std::string id;
  for (size_t i = 0; i < count && i < parts.size(); ++i) {
    if (i > 0) id += '-';
    for (unsigned char c : parts[i]) {
      bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
      char hex[4];
      // A space becomes "%20" and "-" becomes "%2D", so a "-" in the result can only be the
      // separator between components.
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      id += plain ? std::string(1, char(c)) : std::string(hex);
    }
  }
  return id;
}

// Escapes the five XML special characters so names and file names can stand in element text.
std::string Xml(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

// Directory file name of a level: the menu's identifier, "--", the level's.
std::string DirectoryFileName(const std::vector<std::string>& menu, const std::vector<std::string>& level) {
  // Menu {"Tools", "Foo"} and level {"Tools"} give "drovanix-Tools-Foo--Tools.directory".
  return kPrefix + Identifier(menu, menu.size()) + "--" + Identifier(level, level.size()) + ".directory";
}

std::string DirectoryFileText(const std::string& name) {
  return "[Desktop Entry]\nVersion=1.0\nType=Directory\nName=" + EscapeDesktopValue(name) + "\nIcon=folder\n";
}

// Builds the menu text top-down: menuParts are the chosen folder's components, applications is the
// applications folder, and directoryFiles collects the name and text of every ".directory" file
// the text refers to, in the order they are met.
struct MenuWriter {
  std::vector<std::string> menuParts;
  std::string applications;
  std::vector<std::pair<std::string, std::string>> directoryFiles;  // name, text

  // The <Menu> of a level and everything below it; relative is "/"-joined.
  std::string Level(const std::vector<std::string>& level, int indent) {
    std::string pad(size_t(indent) * 2, ' ');
    std::string name = DirectoryFileName(menuParts, level);
    directoryFiles.emplace_back(name, DirectoryFileText(level.back()));
    std::string out = pad + "<Menu>\n" + pad + "  <Name>" + Xml(level.back()) + "</Name>\n" + pad +
                      "  <Directory>" + Xml(name) + "</Directory>\n";
    // Levels above the chosen folder hold only the next level's <Menu>. With menuParts {"Tools",
    // "Foo"}, Level({"Tools"}) nests Level({"Tools", "Foo"}), which lists that folder through
    // Contents.
    if (level.size() < menuParts.size()) {
      std::vector<std::string> next(menuParts.begin(), menuParts.begin() + long(level.size()) + 1);
      return out + Level(next, indent + 1) + pad + "</Menu>\n";
    }
    return out + Contents(level, indent) + pad + "</Menu>\n";
  }

  // Entries and sub-folders of a folder level at or below the chosen folder.
  std::string Contents(const std::vector<std::string>& level, int indent) {
    std::string pad(size_t(indent) * 2, ' ');
    std::string relative, id;
    for (const std::string& part : level) relative += part + "/";
    std::vector<std::string> names;
    ListFolder(applications + relative, names);
    std::string includes, submenus;
    for (const std::string& name : names) {
      std::string path = applications + relative + name;
      PathKind kind = KindOfPath(path);
      std::string desktopId;
      // The desktop-file id of an entry is its relative path with "-" for "/": Tools/Foo/x.desktop
      // is included as "Tools-Foo-x.desktop". A file named just ".desktop" fails the size test.
      for (const std::string& part : level) desktopId += part + "-";
      if (kind == PathKind::File && name.size() > 8 && name.compare(name.size() - 8, 8, ".desktop") == 0)
        includes += pad + "    <Filename>" + Xml(desktopId + name) + "</Filename>\n";
      if (kind == PathKind::Folder && level.size() < kMaxDepth + menuParts.size()) {
        std::vector<std::string> child = level;
        child.push_back(name);
        std::string name2 = DirectoryFileName(menuParts, child);
        directoryFiles.emplace_back(name2, DirectoryFileText(name));
        submenus += pad + "  <Menu>\n" + pad + "    <Name>" + Xml(name) + "</Name>\n" + pad + "    <Directory>" +
                    Xml(name2) + "</Directory>\n" + Contents(child, indent + 1) + pad + "  </Menu>\n";
      }
    }
    if (!includes.empty()) includes = pad + "  <Include>\n" + includes + pad + "  </Include>\n";
    return includes + submenus;
  }
};

std::vector<std::string> MenuParts(const std::string& folder) { return Components(MenuPathOf(folder)); }

}  // namespace

// The folder must begin with the applications folder including its final "/". Any "." or ".."
// component is refused, so the result cannot point outside it: ".../applications/Tools//Foo/"
// gives "Tools/Foo", and the applications folder itself gives "".
std::string MenuPathOf(const std::string& folder) {
  std::string applications = ApplicationsFolder();
  if (applications.empty() || folder.compare(0, applications.size(), applications) != 0) return "";
  std::string relative;
  for (const std::string& part : Components(folder.substr(applications.size()))) {
    if (part == "." || part == "..") return "";
    relative += (relative.empty() ? "" : "/") + part;
  }
  return relative;
}

std::string MenuFileFor(const std::string& folder) {
  std::vector<std::string> parts = MenuParts(folder);
  std::string merged = MergedMenusFolder();
  if (parts.empty() || merged.empty()) return "";
  return merged + kPrefix + Identifier(parts, parts.size()) + ".menu";
}

// One file per leading part of the path, shortest first: {"Tools", "Foo"} gives the files of
// levels {"Tools"} and {"Tools", "Foo"}, named as Level names them.
std::vector<std::string> MenuDirectoryFilesFor(const std::string& folder) {
  std::vector<std::string> parts = MenuParts(folder);
  std::vector<std::string> files;
  for (size_t i = 1; i <= parts.size(); ++i)
    files.push_back(DirectoryFilesFolder() +
                    DirectoryFileName(parts, std::vector<std::string>(parts.begin(), parts.begin() + long(i))));
  return files;
}

bool WriteMenuFolder(const std::string& folder, const ChangeObserver& observer) {
  std::string menuFile = MenuFileFor(folder);
  if (menuFile.empty()) return false;
  MenuWriter writer{MenuParts(folder), ApplicationsFolder(), {}};
  // menuParts is not empty here, because MenuFileFor returned a name only for a path with at least
  // one component.
  std::string body = writer.Level({writer.menuParts[0]}, 1);
  std::string text =
      "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
      " \"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">\n"
      "<Menu>\n  <Name>Applications</Name>\n" + body + "</Menu>\n";
  std::string directories = DirectoryFilesFolder();
  // Both folders are created, and reported to observer, before any file in them is written.
  if (!CreateFolderObserved(directories, observer) || !CreateFolderObserved(MergedMenusFolder(), observer))
    return false;
  for (const auto& [name, content] : writer.directoryFiles) {
    std::string existing;
    // A file that already holds the same text is neither reported nor rewritten, so a repeated
    // call with no new entries writes nothing.
    if (ReadFileLimited(directories + name, 65536, existing) && existing == content) continue;
    observer.FileWriting(directories + name);
    if (!ReplaceFile(directories + name, content, NewFileAccess::Installed, TemporaryName::Unique)) return false;
  }
  std::string existing;
  if (ReadFileLimited(menuFile, 1 << 20, existing) && existing == text) return true;
  observer.FileWriting(menuFile);
  return ReplaceFile(menuFile, text, NewFileAccess::Installed, TemporaryName::Unique);
}

bool RemoveMenuFolder(const std::string& folder) {
  std::string menuFile = MenuFileFor(folder);
  if (menuFile.empty()) return false;
  std::vector<std::string> parts = MenuParts(folder);
  // Directory files of this menu's sub-folders carry its identifier too.
  std::string own = kPrefix + Identifier(parts, parts.size()) + "--";
  std::vector<std::string> names;
  ListFolder(DirectoryFilesFolder(), names);
  bool clean = true;
  for (const std::string& name : names)
    if (name.compare(0, own.size(), own) == 0)
      clean = RemoveOneFile(DirectoryFilesFolder() + name) && clean;
  if (KindOfPath(menuFile) != PathKind::Missing) clean = RemoveOneFile(menuFile) && clean;
  return clean;
}

}  // namespace velva::os
