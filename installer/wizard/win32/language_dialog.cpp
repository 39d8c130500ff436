// The language dialog as a Win32 window: a drop-down list and "OK", centred
// on the screen, no close box; Escape does nothing, a close request that
// comes all the same gives no language.
#include "installer/wizard/language_dialog.h"

#include <windows.h>

#include "installer/config/language_selection.h"
#include "installer/wizard/win32/requester_windows_kit.h"
#include "platform/os/windows/wide_text.h"
#include "platform/ui/display.h"
#include "platform/ui/win32/window_driver.h"
#include "platform/ui/win32/window_kit.h"

namespace velva::installer {

namespace {

constexpr int kWidth = 140;
constexpr int kHeight = 55;
constexpr int kListId = 3;  // IDOK is the button's, so that Return answers it anywhere
const char* const kTitle = " Drovanix";

LRESULT CALLBACK LanguageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// What the window procedure reaches.
struct LanguageState {
  // The handles of the dialog window and its drop-down list.
  HWND window = nullptr, list = nullptr;
  // Starts true, so Wait before any Show returns at once with -1.
  bool done = true;
  // The chosen line index, or -1 for no language.
  int result = -1;
  ui::Win32WindowDriver driver;
};

void MakeControls(LanguageState& w, const std::vector<std::string>& lines) {
  HFONT font = win32::DialogFont();
  // The list's height is its dropped-down height.
  w.list = ui::MakeControl(w.window, L"COMBOBOX", "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 5, 5, 130, 200,
                           kListId, font);
  HWND ok = ui::MakeControl(w.window, L"BUTTON", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 40, 32, 60, 18, IDOK, font);
  // The list has no CBS_SORT, so its lines keep the given order and a line index is the caller's
  // index. The temporary wide string lives until the whole call ends.
  for (const std::string& line : lines) SendMessageW(w.list, CB_ADDSTRING, 0, LPARAM(os::Wide(line).c_str()));
  // The first line is preselected so that OK works without a choice. With no lines the selection
  // stays -1, and PressedOk ignores the press.
  if (!lines.empty()) SendMessageW(w.list, CB_SETCURSEL, 0, 0);
  // Registering the controls lets the driver reach them by kLanguageList and kLanguageOk.
  w.driver.SetWindow(w.window);
  w.driver.Set(kLanguageList, w.list);
  w.driver.Set(kLanguageOk, ok);
}

void PressedOk(LanguageState& w) {
  int line = int(SendMessageW(w.list, CB_GETCURSEL, 0, 0));
  // With nothing selected, OK leaves the dialog open.
  if (line < 0) return;
  w.result = line;
  w.done = true;
}

LRESULT CALLBACK LanguageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* w = static_cast<LanguageState*>(ui::SelfOf(window, message, lParam));
  // When no state is attached to the window, messages get the default dialog handling.
  if (!w) return DefDlgProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_COMMAND:  // Escape (IDCANCEL) does nothing: the dialog has no cancel
      if (LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED) PressedOk(*w);
      return 0;
    case WM_CLOSE:
      // A close request ends the wait with no language; Wait then hides the window.
      w->result = -1;
      w->done = true;
      return 0;
  }
  return DefDlgProcW(window, message, wParam, lParam);
}

}  // namespace

// Widgets adds nothing to LanguageState; the window procedure reaches this same object through the
// LanguageState pointer given at creation.
struct LanguageDialog::Widgets : LanguageState {};

LanguageDialog::LanguageDialog(const std::vector<std::string>& lines) : widgets_(std::make_unique<Widgets>()) {
  Widgets& w = *widgets_;
  w.window = win32::MakeDialogWindow(L"VelvaLanguage", LanguageProc, kTitle, false, kWidth, kHeight, nullptr,
                                     static_cast<LanguageState*>(&w));
  // If the window cannot be made, no controls exist. Show then returns early and Wait returns -1,
  // because done keeps its initial true.
  if (w.window) MakeControls(w, lines);
}

LanguageDialog::~LanguageDialog() {
  if (widgets_->window) DestroyWindow(widgets_->window);
}

void LanguageDialog::Show() {
  Widgets& w = *widgets_;
  if (!w.window) return;
  // Resetting here lets the same dialog be shown and waited on again.
  w.done = false;
  w.result = -1;
  win32::ShowAndFocus(w.window, w.list);
}

int LanguageDialog::Run() {
  Show();
  return Wait();
}

int LanguageDialog::Wait() {
  Widgets& w = *widgets_;
  while (!w.done && w.window && IsWindow(w.window)) ui::PumpMessages(0.05);
  if (w.window) ShowWindow(w.window, SW_HIDE);
  return w.result;
}

// CB_SETCURSEL with -1 clears the selection, after which OK does nothing.
void LanguageDialog::Select(int line) { SendMessageW(widgets_->list, CB_SETCURSEL, WPARAM(line), 0); }

void LanguageDialog::PressOk() {
  Widgets& w = *widgets_;
  // Sends the same WM_COMMAND a click would, so the press goes through LanguageProc and PressedOk
  // like a real one.
  SendMessageW(w.window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(w.driver.Control32(kLanguageOk)));
}

// Ends Wait with no language without destroying the window; the destructor does that.
void LanguageDialog::Close() {
  widgets_->result = -1;
  widgets_->done = true;
  if (widgets_->window) ShowWindow(widgets_->window, SW_HIDE);
}

bool LanguageDialog::IsShown() const { return widgets_->window && IsWindowVisible(widgets_->window); }

int LanguageDialog::Selected() const { return int(SendMessageW(widgets_->list, CB_GETCURSEL, 0, 0)); }

std::vector<std::string> LanguageDialog::Lines() const {
  std::vector<std::string> lines;
  int count = int(SendMessageW(widgets_->list, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    int length = int(SendMessageW(widgets_->list, CB_GETLBTEXTLEN, WPARAM(i), 0));
    // One extra wide character holds the terminating null and is cut off after the copy. An error
    // length (negative) is treated as empty.
    std::wstring text(size_t(length > 0 ? length : 0) + 1, L'\0');
    SendMessageW(widgets_->list, CB_GETLBTEXT, WPARAM(i), LPARAM(text.data()));
    text.resize(size_t(length > 0 ? length : 0));
    lines.push_back(os::Utf8(text));
  }
  return lines;
}

std::string LanguageDialog::Title() const { return widgets_->window ? ui::TextOf(widgets_->window) : ""; }

int LanguageDialog::Width() const { return widgets_->driver.Frame().w; }

int LanguageDialog::Height() const { return widgets_->driver.Frame().h; }

ui::WindowDriver& LanguageDialog::Driver() { return widgets_->driver; }

std::string ChooseLanguageFile(const std::string& list, const std::function<void(LanguageDialog&)>& whenShown) {
  std::vector<LanguageEntry> entries = ParseLanguageList(list);
  // Without entries or a display, no dialog is shown and the answer is an empty file name.
  if (entries.empty() || !ui::DisplayAvailable()) return "";
  LanguageDialog dialog(LanguageDialogLines(list));
  dialog.Show();
  // whenShown runs between Show and Wait. A PressOk there sets done at once, so Wait returns
  // without pumping.
  if (whenShown) whenShown(dialog);
  int line = dialog.Wait();
  // The range check turns -1, and any line beyond the parsed entries, into an empty file name.
  return (line >= 0 && line < static_cast<int>(entries.size())) ? entries[line].file : "";
}

}  // namespace velva::installer
