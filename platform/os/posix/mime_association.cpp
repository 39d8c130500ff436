/*
 * Ties a file extension to a program. The type comes from the system globs2 files, else a made-up
 * "application/x-" type that also needs its own package file and a database rebuild.
 * AssociateFileType writes a hidden desktop entry listing the type, then makes that entry the
 * default in mimeapps.list, then, for a made-up type only, writes the package and rebuilds.
 * RemoveFileTypeAssociation undoes each step. mimeapps.list is written only when its text changed.
 */
#include "platform/os/file_replacement.h"
#include "platform/os/posix/mime_association.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/os/process.h"
#include "platform/os/posix/desktop_entry.h"
#include "platform/os/environment.h"
#include "platform/os/file_changes.h"
#include "platform/os/folders.h"
#include "platform/os/posix/key_file.h"
#include "platform/os/posix/xdg_folders.h"
#include "platform/os/special_folders.h"

namespace velva::os {

namespace {

constexpr size_t kMaxGlobsBytes = 16 << 20;
constexpr size_t kMaxListBytes = 1 << 20;
constexpr char kDefaults[] = "Default Applications";
constexpr char kAdded[] = "Added Associations";

// Bytes go through unsigned char, because passing a negative char to std::tolower is undefined.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// A file-name-safe form: bytes outside [A-Za-z0-9._-] as "%" + hex.
std::string FileNamePart(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    // Example: "my app" becomes "my%20app".
    bool plain = std::isalnum(c) || c == '.' || c == '_' || c == '-';
    char hex[4];
    std::snprintf(hex, sizeof hex, "%%%02X", c);
    out += plain ? std::string(1, char(c)) : std::string(hex);
  }
  // Longer results are cut to 180 bytes.
  return out.substr(0, 180);
}

// Escapes text for XML attribute and element content; control bytes become spaces.
std::string Xml(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '"') out += "&quot;";
    else if (static_cast<unsigned char>(c) < 0x20) out += ' ';
    else out += c;
  }
  return out;
}

std::vector<std::string> SystemDataFolders() {
  // An unset or empty XDG_DATA_DIRS falls back to the two standard folders.
  std::string dirs = EnvironmentVariable("XDG_DATA_DIRS").value_or("");
  if (dirs.empty()) dirs = "/usr/local/share/:/usr/share/";
  std::vector<std::string> folders;
  size_t start = 0;
  // The <= also handles the last segment; e.g. "/a:rel:/b/" gives "/a/" and "/b/", because
  // relative and empty entries are dropped and a slash is added where missing.
  while (start <= dirs.size()) {
    size_t colon = dirs.find(':', start);
    if (colon == std::string::npos) colon = dirs.size();
    std::string folder = dirs.substr(start, colon - start);
    if (!folder.empty() && folder[0] == '/') folders.push_back(folder.back() == '/' ? folder : folder + "/");
    start = colon + 1;
  }
  return folders;
}

// The same name always gives the same entry file name, which WriteEntry, MakeDefault and the
// removal code rely on to find it again.
std::string EntryId(const std::string& applicationName) {
  return "drovanix-open-" + FileNamePart(applicationName) + ".desktop";
}

std::string PackageText(const std::string& type, const FileTypeAssociation& a) {
  // An empty description falls back to the application name.
  std::string comment = a.description.empty() ? a.applicationName : a.description;
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
         "  <mime-type type=\"" + Xml(type) + "\">\n"
         "    <comment>" + Xml(comment) + "</comment>\n"
         "    <glob pattern=\"*." + Xml(a.extension) + "\"/>\n"
         "  </mime-type>\n"
         "</mime-info>\n";
}

// Types already listed by an existing entry; an unreadable or missing file gives none.
std::vector<std::string> EntryTypes(const std::string& path) {
  std::string text;
  if (!ReadFileLimited(path, kMaxListBytes, text)) return {};
  KeyFileText file(text);
  return SplitKeyFileList(file.Get("Desktop Entry", "MimeType").value_or(""));
}

// Rewrites the whole entry but keeps its earlier types, so one program can hold several
// extensions.
bool WriteEntry(const FileTypeAssociation& a, const std::string& type, const ChangeObserver& observer) {
  std::string path = AssociationEntryPath(a.applicationName);
  std::vector<std::string> types = EntryTypes(path);
  if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
  DesktopEntry entry;
  size_t dot = a.applicationName.rfind('.');
  // The name drops the last extension: "Editor.app" becomes "Editor", while ".hidden" stays whole
  // because its only dot is at 0.
  entry.name = dot == std::string::npos || dot == 0 ? a.applicationName : a.applicationName.substr(0, dot);
  entry.comment = a.description;
  entry.command = {a.program};
  entry.fileArgument = "%f";
  entry.icon = DesktopIconFor(a.iconFile.empty() ? a.program : a.iconFile, false);
  entry.mimeTypes = types;
  entry.noDisplay = true;
  size_t slash = a.program.rfind('/');
  // Keeps the trailing slash: "/opt/x/run" gives "/opt/x/".
  entry.workingFolder = a.program.substr(0, slash + 1);
  // The observer hears of the file before it is written.
  observer.FileWriting(path);
  return WriteDesktopEntry(path, entry);
}

// The read's result is not checked; text starts empty, so a list that does not exist yet is edited
// from an empty text.
std::string ReadList() {
  std::string text;
  ReadFileLimited(MimeAppsListPath(), kMaxListBytes, text);
  return text;
}

// before is the text as read; equal output means nothing to write and counts as success.
bool WriteList(const KeyFileText& list, const std::string& before, const ChangeObserver& observer) {
  std::string text = list.Text();
  if (text == before) return true;
  observer.FileWriting(MimeAppsListPath());
  return ReplaceFile(MimeAppsListPath(), text, NewFileAccess::Installed, TemporaryName::Unique);
}

// The list value without id; nullopt when nothing is left.
std::optional<std::string> Without(const std::string& value, const std::string& id) {
  std::vector<std::string> items = SplitKeyFileList(value);
  // Every copy of id goes; e.g. "a;b;a;" without "a" gives "b;".
  items.erase(std::remove(items.begin(), items.end(), id), items.end());
  if (items.empty()) return std::nullopt;
  return JoinKeyFileList(items);
}

// Sets "id;" as the type's default and moves id to the front of Added Associations: "x;y;" with id
// "y" becomes "y;x;"; with nothing left it is just "y;".
bool MakeDefault(const std::string& type, const std::string& id, const ChangeObserver& observer) {
  std::string config = XdgConfigHome();
  // The config folder is made first so the list can be written into it.
  if (config.empty() || !CreateFolderObserved(config, observer)) return false;
  std::string before = ReadList();
  KeyFileText list(before);
  list.Set(kDefaults, type, id + ";");
  std::string added = id + ";" + Without(list.Get(kAdded, type).value_or(""), id).value_or("");
  list.Set(kAdded, type, added);
  return WriteList(list, before, observer);
}

// Takes id out of both groups, removing the key when its list empties and the group when no keys
// are left; no observer is told of the write.
bool DropDefault(const std::string& type, const std::string& id) {
  std::string before = ReadList();
  KeyFileText list(before);
  for (const char* group : {kDefaults, kAdded}) {
    std::optional<std::string> value = list.Get(group, type);
    if (!value) continue;
    std::optional<std::string> rest = Without(*value, id);
    if (rest) list.Set(group, type, *rest);
    else list.Remove(group, type);
    list.RemoveGroupIfEmpty(group);
  }
  return WriteList(list, before, {});
}

bool DropEntryType(const std::string& applicationName, const std::string& type) {
  std::string path = AssociationEntryPath(applicationName);
  std::string text;
  // An unreadable entry counts as done only when no file exists there.
  if (!ReadFileLimited(path, kMaxListBytes, text)) return KindOfPath(path) == PathKind::Missing;
  KeyFileText file(text);
  std::optional<std::string> rest = Without(file.Get("Desktop Entry", "MimeType").value_or(""), type);
  // With no types left the entry file is deleted instead of rewritten.
  if (!rest) return RemoveOneFile(path);
  file.Set("Desktop Entry", "MimeType", *rest);
  return ReplaceFile(path, file.Text(), NewFileAccess::InstalledProgram, TemporaryName::Unique);
}

// The type the system's MIME database gives "*.ext"; "" when it knows none.
std::string SystemTypeFor(const std::string& extension) {
  // Folders are searched in XDG_DATA_DIRS order and the first with a match wins; folders without
  // globs2 are skipped.
  for (const std::string& folder : SystemDataFolders()) {
    std::string globs;
    if (!ReadFileLimited(folder + "mime/globs2", kMaxGlobsBytes, globs)) continue;
    std::string type = FindGlobType(globs, extension);
    if (!type.empty()) return type;
  }
  return "";
}

std::string OwnTypeFor(const std::string& extension) {
  std::string subtype;
  for (unsigned char c : Lower(extension))
    subtype += (std::isalnum(c) || c == '.' || c == '+' || c == '-') ? char(c) : '_';
  return "application/x-" + subtype;
}

// Only these two fixed paths are tried; PATH is not searched.
std::string UpdateProgram() {
  for (const char* path : {"/usr/bin/update-mime-database", "/bin/update-mime-database"})
    if (IsExecutableFile(path)) return path;
  return "";
}

}  // namespace

std::string FindGlobType(std::string_view globs2, const std::string& extension) {
  std::string wanted = "*." + extension;
  std::string found;
  long bestWeight = -1;
  size_t start = 0;
  while (start < globs2.size()) {
    size_t end = globs2.find('\n', start);
    if (end == std::string_view::npos) end = globs2.size();
    std::string line(globs2.substr(start, end - start));
    start = end + 1;
    // Blank lines and "#" comments are skipped.
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    size_t from = 0;
    // At most four colon-separated fields are kept: weight, type, glob, flags; anything after a
    // fourth colon is ignored.
    while (fields.size() < 4) {
      size_t colon = line.find(':', from);
      fields.push_back(line.substr(from, colon == std::string::npos ? std::string::npos : colon - from));
      if (colon == std::string::npos) break;
      from = colon + 1;
    }
    // The weight must be one to four digits; other lines are skipped.
    if (fields.size() < 3 || fields[0].empty() || fields[0].size() > 4 ||
        fields[0].find_first_not_of("0123456789") != std::string::npos)
      continue;
    // A line is case-sensitive when its flags field contains "cs".
    bool caseSensitive = fields.size() > 3 && fields[3].find("cs") != std::string::npos;
    bool matches = caseSensitive ? fields[2] == wanted : Lower(fields[2]) == Lower(wanted);
    long weight = std::strtol(fields[0].c_str(), nullptr, 10);
    // Only a strictly heavier match replaces the one found, so a tie keeps the earlier line.
    // Example: "50:text/x-a:*.foo" then "60:text/x-b:*.FOO" for "foo" gives "text/x-b".
    if (matches && weight > bestWeight && !fields[1].empty()) {
      bestWeight = weight;
      found = fields[1];
    }
  }
  return found;
}

bool UsableExtension(const std::string& extension) {
  // Bytes 0x20 and below cover blanks and control bytes; bytes of 0x80 and above are allowed.
  if (extension.empty() || extension.size() > 64) return false;
  for (unsigned char c : extension)
    if (c <= 0x20 || c == 0x7F || c == '/' || c == '*' || c == '?' || c == '[' || c == ']' || c == '\\')
      return false;
  return true;
}

std::string MimeTypeForExtension(const std::string& extension) {
  if (!UsableExtension(extension)) return "";
  // The system database comes first; the made-up type is only a fallback.
  std::string known = SystemTypeFor(extension);
  return known.empty() ? OwnTypeFor(extension) : known;
}

std::string MimeDatabaseFolder() {
  std::string data = XdgDataHome();
  // An unknown data folder makes every path built from it "", and callers treat "" as failure.
  return data.empty() ? "" : data + "/mime/";
}

std::string MimePackagePath(const std::string& extension) {
  std::string folder = MimeDatabaseFolder();
  return folder.empty() ? "" : folder + "packages/drovanix-" + FileNamePart(extension) + ".xml";
}

std::string AssociationEntryPath(const std::string& applicationName) {
  std::string data = XdgDataHome();
  return data.empty() ? "" : data + "/applications/" + EntryId(applicationName);
}

std::string MimeAppsListPath() {
  std::string config = XdgConfigHome();
  return config.empty() ? "" : config + "/mimeapps.list";
}

bool UpdateMimeDatabase() {
  std::string program = UpdateProgram();
  std::string folder = MimeDatabaseFolder();
  if (program.empty() || folder.empty()) return false;
  ProcessCommand command;
  command.arguments = {program, folder};
  command.output = ChildStream::Discard;
  // Output is discarded and RunProcess gets a 120000 limit; success needs a normal exit with
  // status 0.
  ProcessResult result = RunProcess(command, 120000);
  return result.end.exited && result.end.exitCode == 0;
}

bool AssociateFileType(const FileTypeAssociation& a, const ChangeObserver& observer) {
  // The program must be an absolute path, and the data folder must be known before anything is
  // written.
  if (!UsableExtension(a.extension) || a.program.empty() || a.program[0] != '/' || MimeDatabaseFolder().empty())
    return false;
  std::string known = SystemTypeFor(a.extension);
  bool ours = known.empty();
  std::string type = ours ? OwnTypeFor(a.extension) : known;
  // MimeDatabaseFolder being non-empty above means XdgDataHome is non-empty here.
  std::string applications = XdgDataHome() + "/applications/";
  if (!CreateFolderObserved(applications, observer) || !WriteEntry(a, type, observer)) return false;
  // Each step stops at the first failure without undoing earlier steps.
  if (!MakeDefault(type, EntryId(a.applicationName), observer)) return false;
  // A type the system already knows needs no package and no rebuild.
  if (!ours) return true;
  std::string package = MimePackagePath(a.extension);
  if (!CreateFolderObserved(MimeDatabaseFolder() + "packages/", observer)) return false;
  observer.FileWriting(package);
  if (!ReplaceFile(package, PackageText(type, a), NewFileAccess::Installed, TemporaryName::Unique)) return false;
  return UpdateMimeDatabase();
}

bool RemoveFileTypeAssociation(const std::string& extension, const std::string& applicationName) {
  // The type is found by the same rules AssociateFileType uses.
  std::string type = MimeTypeForExtension(extension);
  if (type.empty() || MimeDatabaseFolder().empty()) return false;
  // Each removal runs even when an earlier one failed, because each call comes before && clean.
  bool clean = DropDefault(type, EntryId(applicationName));
  clean = DropEntryType(applicationName, type) && clean;
  std::string package = MimePackagePath(extension);
  if (KindOfPath(package) != PathKind::Missing) {
    clean = RemoveOneFile(package) && clean;
    // The rebuild's result does not count toward the return value.
    UpdateMimeDatabase();
  }
  return clean;
}

// The desktop database is rebuilt after the association is taken back; when
// the association made the database folder, it goes again as a whole.
std::function<void()> FileTypeRollback() {
  std::string folder = MimeDatabaseFolder();
  // Whether the folder existed is taken at the time of this call, before the association runs.
  bool existed = KindOfPath(folder) != PathKind::Missing;
  return [folder, existed] {
    if (existed) UpdateMimeDatabase();
    else RemoveFolderTree(folder);
  };
}

}  // namespace velva::os
