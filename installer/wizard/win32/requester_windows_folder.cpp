// The folder chooser of the installation folder: the system's own folder
// browser, opened at the start folder or its nearest existing parent.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <filesystem>
#include <system_error>

#include "installer/wizard/requester_windows.h"
#include "platform/os/windows/wide_text.h"
#include "platform/ui/win32/window_driver.h"

namespace velva::installer {

namespace {

constexpr UINT_PTR kShownTimer = 0x7E2;

std::function<void(ui::WindowDriver&)>& Observer() {
  static std::function<void(ui::WindowDriver&)> observer;
  return observer;
}

// One chooser on the screen.
struct Browse {
  std::wstring start;
  bool atStart = false;  // the tree shows the start folder selected
  int waits = 0;
  ui::Win32WindowDriver driver;
};

thread_local Browse* current = nullptr;

std::wstring NearestFolder(const std::string& start) {
  namespace fs = std::filesystem;
  fs::path folder(std::u8string(start.begin(), start.end()));
  std::error_code ec;
  while (!folder.empty() && !fs::is_directory(folder, ec)) {
    fs::path parent = folder.parent_path();
    if (parent == folder) return L"";
    folder = parent;
  }
  return folder.wstring();
}

BOOL CALLBACK RegisterOther(HWND control, LPARAM data) {
  auto* b = reinterpret_cast<Browse*>(data);
  int id = GetDlgCtrlID(control);
  if (id != IDOK && id != IDCANCEL && GetWindowTextLengthW(control) > 0)
    b->driver.Set(kFolderChooserOthers + int(b->driver.Controls().size()) - 2, control);  // after OK, Cancel
  return TRUE;
}

void SelectStart(HWND dialog, const Browse& b) {
  if (!b.start.empty()) SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, LPARAM(b.start.c_str()));
}

// The dialog manager shows the chooser once its queue is empty. A tree that
// was not ready for the start folder when the chooser opened (the first
// chooser of a run, under Wine) is asked again until it shows it, for at
// most two seconds; the observer sees the chooser then.
void CALLBACK WhenShown(HWND dialog, UINT, UINT_PTR timer, DWORD) {
  if (!IsWindowVisible(dialog) || !current) return;
  if (!current->atStart && ++current->waits < 200) {
    if (current->waits % 20 == 1) SelectStart(dialog, *current);
    return;
  }
  KillTimer(dialog, timer);
  auto observer = Observer();  // the observer may end itself
  if (current && observer) observer(current->driver);
}

std::string PathOf(PCIDLIST_ABSOLUTE chosen) {
  std::wstring path(MAX_PATH + 1, L'\0');
  if (!chosen || !SHGetPathFromIDListW(chosen, path.data())) return "";
  path.resize(wcslen(path.c_str()));
  return os::Utf8(path);
}

int CALLBACK BrowseProc(HWND dialog, UINT message, LPARAM lParam, LPARAM data) {
  auto* b = reinterpret_cast<Browse*>(data);
  if (message == BFFM_SELCHANGED)
    b->atStart = b->atStart || _wcsicmp(os::Wide(PathOf(PCIDLIST_ABSOLUTE(lParam))).c_str(), b->start.c_str()) == 0;
  if (message != BFFM_INITIALIZED) return 0;
  b->atStart = b->start.empty();
  SelectStart(dialog, *b);
  b->driver.SetWindow(dialog);
  b->driver.Set(kFolderChooserOk, GetDlgItem(dialog, IDOK));
  b->driver.Set(kFolderChooserCancel, GetDlgItem(dialog, IDCANCEL));
  EnumChildWindows(dialog, RegisterOther, LPARAM(b));
  SetTimer(dialog, kShownTimer, 10, WhenShown);
  return 0;
}

}  // namespace

// The system's chooser speaks the system's language; it has no words of ours.
void UseFolderChooserWords(int) {}

void WatchFolderChooser(std::function<void(ui::WindowDriver&)> observer) { Observer() = std::move(observer); }

std::string ChooseFolder(const std::string& title, const std::string& start) {
  if (!ui::DisplayAvailable()) return "";
  // The new-style browser needs a single-threaded apartment on this thread.
  HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  Browse browse;
  browse.start = NearestFolder(start);
  std::wstring heading = os::Wide(title);
  BROWSEINFOW info{};
  info.hwndOwner = GetActiveWindow();
  info.lpszTitle = heading.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  info.lpfn = BrowseProc;
  info.lParam = LPARAM(&browse);
  Browse* outer = current;
  current = &browse;
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
  current = outer;
  std::string folder = PathOf(chosen);
  CoTaskMemFree(chosen);
  if (SUCCEEDED(com)) CoUninitialize();
  return folder;
}

}  // namespace velva::installer
