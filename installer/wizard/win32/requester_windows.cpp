// The start-menu folder window (window 2) as a Win32 window: a tree view of
// the start-menu folders and Apply, over the wizard.
#include "installer/wizard/requester_windows.h"

#include <windows.h>
#include <commctrl.h>

#include <map>

#include "installer/wizard/win32/requester_windows_kit.h"
#include "platform/os/folder_separator.h"
#include "platform/os/special_folders.h"
#include "platform/os/windows/wide_text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/win32/window_driver.h"
#include "platform/ui/win32/window_kit.h"

namespace velva::installer {

namespace {

constexpr int kTreeId = 38, kApplyId = 39;  // the window's control numbers

LRESULT CALLBACK StartMenuProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The buffer is zeroed and one longer than cchTextMax, so the text is always terminated; longer
// names come back cut short.
std::string ItemText(HWND tree, HTREEITEM item) {
  wchar_t text[MAX_PATH + 1] = {};
  TVITEMW tv{};
  tv.mask = TVIF_TEXT | TVIF_HANDLE;
  tv.hItem = item;
  tv.pszText = text;
  tv.cchTextMax = MAX_PATH;
  SendMessageW(tree, TVM_GETITEMW, 0, LPARAM(&tv));
  return os::Utf8(text);
}

HTREEITEM Next(HWND tree, HTREEITEM item, UINT relation) {
  // Null when no item stands in that relation.
  return HTREEITEM(SendMessageW(tree, TVM_GETNEXTITEM, relation, LPARAM(item)));
}

// Every row below `parent` in order, indented by its depth.
void CollectRows(HWND tree, HTREEITEM parent, int depth, std::vector<std::string>& rows) {
  // A null parent means the top level, whose first item comes from TVGN_ROOT.
  for (HTREEITEM item = Next(tree, parent, parent ? TVGN_CHILD : TVGN_ROOT); item;
       item = Next(tree, item, TVGN_NEXT)) {
    // Two spaces per level: a child "Tools" of "Apps" is shown as "  Tools".
    rows.push_back(std::string(size_t(depth) * 2, ' ') + ItemText(tree, item));
    CollectRows(tree, item, depth + 1, rows);
  }
}

// What the window procedure reaches: the window's state and the window.
struct StartMenuState {
  // The window procedure calls the window's methods through this pointer; while it is null,
  // messages get default handling.
  StartMenuWindow* self = nullptr;
  std::string fieldText, errorTitle, errorText;
  HWND window = nullptr, tree = nullptr, owner = nullptr;
  // The relative path of each added tree item. FillTree fills it; Select and SelectedPath look
  // paths up here.
  std::map<std::string, HTREEITEM> byPath;
  bool selecting = false;  // our own selection is under way
  bool done = false;
  // Stays empty when the window is closed without Apply.
  std::string result;
  ui::Win32WindowDriver driver;
};

HTREEITEM AddItem(HWND tree, HTREEITEM parent, const std::string& name) {
  std::wstring text = os::Wide(name);
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent ? parent : TVI_ROOT;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT;
  insert.item.pszText = text.data();
  // Gives null when the insert fails.
  return HTREEITEM(SendMessageW(tree, TVM_INSERTITEMW, 0, LPARAM(&insert)));
}

void FillTree(HWND tree, const std::vector<StartMenuItem>& items, std::map<std::string, HTREEITEM>& byPath) {
  for (const StartMenuItem& item : items) {
    size_t slash = item.path.rfind(os::kFolderSeparator);
    HTREEITEM parent = nullptr;
    if (slash != std::string::npos) {
      auto found = byPath.find(item.path.substr(0, slash));
      if (found == byPath.end()) continue;  // its folder was not listed
      parent = found->second;
    }
    // Only items actually added enter byPath. An item whose insert fails therefore also drops all
    // its descendants, since they find no parent.
    if (HTREEITEM added = AddItem(tree, parent, item.name)) byPath[item.path] = added;
  }
}

void MakeControls(StartMenuState& w, const std::string& applyText) {
  // The tree-view class must be registered before the tree control is made.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  HFONT font = win32::DialogFont();
  w.tree = ui::MakeControl(w.window, WC_TREEVIEWW, "",
                           WS_TABSTOP | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                           10, 10, 200, 260, kTreeId, font, WS_EX_CLIENTEDGE);
  HWND apply = ui::MakeControl(w.window, L"BUTTON", applyText, WS_TABSTOP | BS_DEFPUSHBUTTON, 75, 276, 70, 20,
                               kApplyId, font);
  // Makes Apply the dialog's default button, so Return presses it.
  SendMessageW(w.window, DM_SETDEFID, kApplyId, 0);
  w.driver.SetWindow(w.window);
  w.driver.Set(kStartMenuTree, w.tree);
  w.driver.Set(kStartMenuApply, apply);
}

}  // namespace

// Widgets adds nothing to StartMenuState; StartMenuProc sees this object through the pointer given
// at creation.
struct StartMenuWindow::Widgets : StartMenuState {};

StartMenuWindow::StartMenuWindow(const InstallerTexts& texts, const std::vector<StartMenuItem>& items,
                                 const std::string& fieldText, ui::WindowHandle parent)
    : w_(std::make_unique<Widgets>()) {
  Widgets& w = *w_;
  w.self = this;
  w.errorTitle = " " + texts[36];
  w.errorText = texts[37];
  w.fieldText = fieldText;
  w.owner = win32::OwnerOf(parent);
  w.window = win32::MakeDialogWindow(L"VelvaStartMenuFolders", StartMenuProc, " " + texts[39], true, 220, 300,
                                     w.owner, static_cast<StartMenuState*>(&w));
  MakeControls(w, texts[63]);
  FillTree(w.tree, items, w.byPath);
  // The preselection goes through Select, so its selecting flag lets the change pass
  // RefusesSelection.
  int pre = PreselectedStartMenuItem(items, fieldText);
  if (pre >= 0) Select(items[size_t(pre)].path);
  // PressApply calls showError only when it is set; this default shows an error box.
  showError = [](const std::string& title, const std::string& text) {
    ui::ShowMessageBox(title, text, ui::BoxIcon::Error);
  };
}

StartMenuWindow::~StartMenuWindow() {
  if (w_->window) DestroyWindow(w_->window);
}

std::string StartMenuWindow::Run(const std::function<void(StartMenuWindow&)>& whenShown) {
  Widgets& w = *w_;
  if (!w.window) return "";
  // Reset so that each Run waits again; PressApply and Close set it.
  w.done = false;
  win32::RunOver(w.window, w.owner, w.tree, w.done, [&] {
    if (whenShown) whenShown(*this);
  });
  return w.result;
}

void StartMenuWindow::Select(const std::string& path) {
  auto it = w_->byPath.find(path);
  w_->selecting = true;
  // An unknown path sends a null item, which clears the selection.
  SendMessageW(w_->tree, TVM_SELECTITEM, TVGN_CARET, LPARAM(it == w_->byPath.end() ? nullptr : it->second));
  if (it != w_->byPath.end()) SendMessageW(w_->tree, TVM_ENSUREVISIBLE, 0, LPARAM(it->second));
  w_->selecting = false;
}

std::string StartMenuWindow::SelectedPath() const {
  // The caret item is matched by a linear search over byPath. With nothing selected, chosen is
  // null and the result is empty.
  HTREEITEM chosen = Next(w_->tree, nullptr, TVGN_CARET);
  for (const auto& [path, item] : w_->byPath)
    if (chosen && item == chosen) return path;
  return "";
}

void StartMenuWindow::PressApply() {
  std::string path = SelectedPath();
  // Apply with no folder chosen reports the error and then keeps the field's own text as the
  // result.
  if (path.empty()) {
    if (showError) showError(w_->errorTitle, w_->errorText);
    path = w_->fieldText;
  }
  w_->result = path;
  w_->done = true;
}

void StartMenuWindow::Close() {
  // An empty result means no folder was chosen.
  w_->result.clear();
  w_->done = true;
}

std::vector<std::string> StartMenuWindow::ShownRows() const {
  std::vector<std::string> rows;
  CollectRows(w_->tree, nullptr, 0, rows);
  return rows;
}

ui::WindowDriver& StartMenuWindow::Driver() { return w_->driver; }

namespace {

// A tree that gets the focus with nothing selected would select its first
// row by itself; only the user or the preselection selects here, so that
// Apply without a choice keeps the field's text.
bool RefusesSelection(const StartMenuState& w, const NMTREEVIEWW& change) {
  // TVC_UNKNOWN marks a selection that is neither by mouse nor by keyboard; only our own Select
  // may make one.
  return change.action == TVC_UNKNOWN && !w.selecting;
}

LRESULT CALLBACK StartMenuProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = static_cast<StartMenuState*>(ui::SelfOf(window, message, lParam));
  if (!state || !state->self) return DefDlgProcW(window, message, wParam, lParam);
  StartMenuWindow* self = state->self;
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == kApplyId && HIWORD(wParam) == BN_CLICKED) self->PressApply();
      // Unlike the language dialog, Escape here closes with an empty result.
      if (LOWORD(wParam) == IDCANCEL) self->Close();  // Escape
      return 0;
    case WM_CLOSE:
      self->Close();
      return 0;
    case WM_NOTIFY: {
      auto* change = reinterpret_cast<NMTREEVIEWW*>(lParam);
      // Returning TRUE to TVN_SELCHANGING stops the tree's own selection.
      if (change->hdr.code == TVN_SELCHANGINGW && RefusesSelection(*state, *change)) return TRUE;
      break;
    }
  }
  return DefDlgProcW(window, message, wParam, lParam);
}

}  // namespace

std::string ChooseStartMenuFolder(const InstallerTexts& texts, const std::string& fieldText,
                                  ui::WindowHandle parent) {
  if (!ui::DisplayAvailable()) return "";
  // The user's start-menu programs and all users' ones.
  std::vector<std::string> paths =
      CollectStartMenuFolders({os::ShellFolderPath(2), os::ShellFolderPath(23)});
  SortStartMenuFolders(paths);
  StartMenuWindow window(texts, StartMenuItems(paths), fieldText, parent);
  // Runs with no whenShown callback; an empty answer means closed, no display, or no window.
  return window.Run();
}

}  // namespace velva::installer
