// Shortcuts as ".lnk" files through the shell's link object, start-menu
// folders as plain folders the shell is told about, associations as the
// classes-root keys the caller wrote, announced to the shell.
#include "platform/os/shortcuts.h"

#include "platform/os/windows/windows_api.h"

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <shellapi.h>

#include "platform/os/windows/command_line.h"
#include "platform/os/windows/wide_text.h"

namespace velva::os {

namespace {

// The component system for this thread, for as long as the object lives;
// a thread that already chose another apartment model is used as it is.
class ComUse {
 public:
  ComUse() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
  ~ComUse() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  bool Usable() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }

 private:
  HRESULT result_;
};

// An interface pointer released at the end of its scope.
template <typename T>
struct Held {
  T* p = nullptr;
  ~Held() {
    if (p != nullptr) p->Release();
  }
  T* operator->() const { return p; }
};

std::wstring WindowsFolderFile(const wchar_t* name) {
  wchar_t folder[MAX_PATH];
  UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return name;
  std::wstring path(folder, length);
  if (path.back() != L'\\') path += L'\\';
  return path + name;
}

// The shell keeps a link's paths as given; it finds them in the "\" form.
std::wstring ShellPath(const std::string& path) {
  std::wstring wide = Wide(path);
  for (wchar_t& c : wide)
    if (c == L'/') c = L'\\';
  return wide;
}

// An address opens through the shell's own program, which hands it to the
// user's browser or mail program; the link file keeps the one extension.
void SetTarget(IShellLinkW* link, const Shortcut& shortcut) {
  if (IsAddressTarget(shortcut.target)) {
    std::string address = shortcut.target.rfind("www.", 0) == 0 ? "https://" + shortcut.target : shortcut.target;
    link->SetPath(WindowsFolderFile(L"explorer.exe").c_str());
    link->SetArguments(CommandLineOf({address}).c_str());
    return;
  }
  link->SetPath(ShellPath(shortcut.target).c_str());
  link->SetArguments(CommandLineOf(shortcut.arguments).c_str());
  link->SetWorkingDirectory(ShellPath(shortcut.workingFolder).c_str());
}

bool SaveLink(IShellLinkW* link, const std::string& linkFile) {
  Held<IPersistFile> file;
  if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file.p)))) return false;
  return SUCCEEDED(file->Save(Wide(linkFile).c_str(), TRUE));
}

// The arguments of one command line, split as the C run-time splits them.
std::vector<std::string> SplitArguments(const std::wstring& line) {
  std::vector<std::string> out;
  if (line.find_first_not_of(L" \t") == std::wstring::npos) return out;
  int count = 0;
  std::wstring withProgram = L"x " + line;  // the first item follows other rules
  LPWSTR* items = CommandLineToArgvW(withProgram.c_str(), &count);
  if (items == nullptr) return out;
  for (int i = 1; i < count; ++i) out.push_back(Utf8(items[i]));
  LocalFree(items);
  return out;
}

Shortcut ReadLink(IShellLinkW* link) {
  Shortcut shortcut;
  wchar_t text[INFOTIPSIZE];
  int index = 0;
  if (SUCCEEDED(link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH))) shortcut.target = Utf8(text);
  if (SUCCEEDED(link->GetArguments(text, INFOTIPSIZE))) shortcut.arguments = SplitArguments(text);
  if (SUCCEEDED(link->GetWorkingDirectory(text, MAX_PATH))) shortcut.workingFolder = Utf8(text);
  if (SUCCEEDED(link->GetDescription(text, INFOTIPSIZE))) shortcut.description = Utf8(text);
  if (SUCCEEDED(link->GetIconLocation(text, MAX_PATH, &index))) {
    shortcut.iconFile = Utf8(text);
    shortcut.iconIndex = index;
  }
  return shortcut;
}

void Announce(LONG event, UINT flags, const std::string& path) {
  std::wstring wide = Wide(path);
  SHChangeNotify(event, flags | SHCNF_FLUSHNOWAIT, path.empty() ? nullptr : wide.c_str(), nullptr);
}

}  // namespace

const char* ShortcutExtension() { return ".lnk"; }

bool WriteShortcut(const std::string& linkFile, const Shortcut& shortcut) {
  if (linkFile.empty() || shortcut.target.empty()) return false;
  ComUse com;
  Held<IShellLinkW> link;
  if (!com.Usable() || FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                               reinterpret_cast<void**>(&link.p))))
    return false;
  SetTarget(link.p, shortcut);
  link->SetDescription(Wide(shortcut.description).c_str());
  link->SetShowCmd(SW_SHOWNORMAL);
  std::string icon = shortcut.iconFile.empty() ? shortcut.target : shortcut.iconFile;
  if (!IsAddressTarget(icon)) link->SetIconLocation(ShellPath(icon).c_str(), shortcut.iconIndex);
  if (!SaveLink(link.p, linkFile)) return false;
  Announce(SHCNE_CREATE, SHCNF_PATHW, linkFile);
  return true;
}

std::optional<Shortcut> ReadShortcut(const std::string& linkFile) {
  ComUse com;
  Held<IShellLinkW> link;
  if (!com.Usable() || FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                               reinterpret_cast<void**>(&link.p))))
    return std::nullopt;
  Held<IPersistFile> file;
  if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file.p))) ||
      FAILED(file->Load(Wide(linkFile).c_str(), STGM_READ)))
    return std::nullopt;
  return ReadLink(link.p);
}

bool RefreshStartMenuFolder(const std::string& folder, const ChangeObserver&) {
  DWORD attributes = GetFileAttributesW(Wide(folder).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return false;
  Announce(SHCNE_UPDATEDIR, SHCNF_PATHW, folder);
  return true;
}

// The folder is the whole start-menu entry: nothing else was made for it.
bool RemoveStartMenuFolder(const std::string& folder) {
  Announce(SHCNE_UPDATEDIR, SHCNF_PATHW, folder);
  return true;
}

bool AssociateFileType(const FileTypeAssociation&, const ChangeObserver&) {
  Announce(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, "");
  return true;
}

std::function<void()> FileTypeRollback() {
  return [] { Announce(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, ""); };
}

bool RemoveFileTypeAssociation(const std::string&, const std::string&) {
  Announce(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, "");
  return true;
}

}  // namespace velva::os
