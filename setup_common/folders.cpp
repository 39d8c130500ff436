#include "setup_common/folders.h"

#include <algorithm>

#include "platform/os/device_names.h"
#include "platform/os/folder_separator.h"
#include "platform/os/folders.h"
#include "platform/os/registry_store.h"
#include "platform/os/special_folders.h"
#include "setup_common/registry_values.h"

namespace velva::setup {

namespace {

struct Placeholder {
  const char* text;
  int code;
};

// Replaced in this order.
constexpr Placeholder kPlaceholders[] = {
    {"%ProgramFiles%", -6}, {"%Windows%", -3},     {"%System%", -2},  {"%CommonFiles%", 43},
    {"%AppData%", 26},      {"%StartUp%", 7},      {"%QuickLaunch%", -5},
    {"%MyDocuments%", 5},   {"%PureBasic%", -7},   {"%Fonts%", 20},
};

// The root of an absolute POSIX path: a text that starts with it is kept as it
// is on every system (it names no folder below program files).
constexpr char kPosixRoot = '/';

// Windows paths may start with two separators (a network share, "\\\\server\\");
// NativePath keeps them there.
constexpr size_t kKeptLeadingSeparators = os::kFolderSeparator == '\\' ? 1 : 0;

// True for "..", and for what Windows reads as ".." because it drops
// trailing dots and spaces from a name ("...", ".. "); such names are refused
// on every system so that a package behaves the same everywhere.
bool ParentComponent(const std::string& name) {
  if (name.size() < 2 || name.find_first_not_of(". ") != std::string::npos) return false;
  return name.compare(0, 2, "..") == 0;
}

// The folder of the program a registered open/edit command starts. The
// command is the quoted program path, a space and the quoted document
// placeholder, so the path is the text between the first and the 7th-last
// character.
std::string DevelopmentFolder(const std::string& verb) {
  std::string command =
      ReadRegistryString(os::RegistryRoot::ClassesRoot,
                         "Applications\\PureBasic.exe\\shell\\" + verb + "\\command", "");
  if (command.size() <= 7) return "";
  std::string program = command.substr(1, command.size() - 7);
  size_t last = program.find_last_of("\\/");
  return last == std::string::npos ? "" : program.substr(0, last + 1);
}

std::string FolderForCode(int code) {
  switch (code) {
    case -8: return DevelopmentFolder("edit");
    case -7: return DevelopmentFolder("open");
    case -6: return os::SystemFolderPath(os::SystemFolder::ProgramFiles);
    case -5: {
      std::string data = SpecialFolder(26);
      return data.empty() ? "" : data + NativePath("Microsoft\\Internet Explorer\\Quick Launch\\");
    }
    case -4: return os::SystemFolderPath(os::SystemFolder::Temp);
    case -3: return os::SystemFolderPath(os::SystemFolder::Windows);
    case -2: return os::SystemFolderPath(os::SystemFolder::System);
    case -1: return os::SystemFolderPath(os::SystemFolder::Current);
    case 43: return os::SystemFolderPath(os::SystemFolder::CommonFiles);
    default: return code < 0 ? "" : os::ShellFolderPath(code);
  }
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
    text.replace(pos, from.size(), to);
}

}  // namespace

std::string SpecialFolder(int code) {
  std::string folder = FolderForCode(code);
  return folder.empty() ? folder : AddBackslash(folder);
}

std::vector<std::string> PlaceholderFolders() {
  std::vector<std::string> folders;
  for (const Placeholder& placeholder : kPlaceholders) {
    std::string folder = SpecialFolder(placeholder.code);
    if (!folder.empty()) folders.push_back(folder);
  }
  return folders;
}

bool IsAbsoluteFolderText(const std::string& text) {
  if (!text.empty() && (text[0] == os::kFolderSeparator || text[0] == kPosixRoot)) return true;
  return text.size() >= 3 && text[1] == ':' && os::IsFolderSeparator(text[2]);
}

std::string ResolveFolderText(const std::string& text, bool programFilesFallback) {
  if (IsAbsoluteFolderText(text)) return text;
  if (std::count(text.begin(), text.end(), '%') < 2 && programFilesFallback)
    return SpecialFolder(-6) + text;
  std::string result = text;
  for (const Placeholder& placeholder : kPlaceholders)
    if (result.find(placeholder.text) != std::string::npos)
      ReplaceAll(result, placeholder.text, SpecialFolder(placeholder.code));
  return result;
}

std::string AddBackslash(const std::string& path) {
  if (!path.empty() && os::IsFolderSeparator(path.back())) return path;
  return path + os::kFolderSeparatorText;
}

std::string NativePath(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const bool separator = os::IsFolderSeparator(c);
    if (separator && out.size() > kKeptLeadingSeparators && out.back() == os::kFolderSeparator) continue;
    out += separator ? os::kFolderSeparator : c;
  }
  return out;
}

std::string PathInsideFolder(const std::string& folder, const std::string& relative) {
  if (!relative.empty() && (os::IsFolderSeparator(relative[0]) || relative.find(':') != std::string::npos))
    return "";
  std::string native = NativePath(relative);
  for (size_t start = 0; start <= native.size();) {
    size_t end = native.find(os::kFolderSeparator, start);
    if (end == std::string::npos) end = native.size();
    const std::string component = native.substr(start, end - start);
    if (ParentComponent(component) || os::IsDeviceName(component)) return "";
    start = end + 1;
  }
  return NativePath(AddBackslash(folder) + native);
}

bool EnsureFolder(const std::string& path) { return os::CreateFolders(NativePath(AddBackslash(path))); }

void CreateFolderPath(const std::string& path) {
  std::string native = NativePath(path);
  size_t last = native.rfind(os::kFolderSeparator);
  if (last != std::string::npos && last > 0) os::CreateFolders(native.substr(0, last));
}

}  // namespace velva::setup
