// Message boxes are the system's own (MessageBoxW): the box is found as it
// activates (a CBT hook of this thread), its buttons take our labels and, when
// a label needs it, more room, and a close request gets the meaning our boxes
// give it on every system.
#include "platform/ui/message_box.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "platform/os/windows/wide_text.h"
#include "platform/ui/win32/window_driver.h"

namespace velva::ui {

namespace {

constexpr INT_PTR kClosed = 0x7FFF;  // the box's result for "no answer"
constexpr UINT_PTR kShownTimer = 0x7E1;

std::function<void(WindowDriver&)>& Observer() {
  static std::function<void(WindowDriver&)> observer;
  return observer;
}

class BoxDriver : public Win32WindowDriver {
 public:
  void Dismiss() override {
    if (Window() && IsWindow(Window())) EndDialog(Window(), kClosed);
  }
};

// One box being asked; a stack of them, as a box's test may ask another.
struct Request {
  std::vector<std::string> labels;
  std::vector<int> ids;  // the system's button ids, in our order
  int escapeButton = -1;
  std::function<void(WindowDriver&)> whenShown;
  HWND box = nullptr;
  BoxDriver driver;
};

std::vector<Request*>& Requests() {
  static thread_local std::vector<Request*> requests;
  return requests;
}

Request* RequestOf(HWND box) {
  for (Request* r : Requests())
    if (r->box == box) return r;
  return nullptr;
}

// The system's kind of box for our buttons: OK alone; OK/Cancel when the
// second is the cancel; Yes/No without a cancel; three likewise.
UINT KindFor(size_t count, int escapeButton, std::vector<int>& ids) {
  if (count <= 1) return ids = {IDOK}, MB_OK;
  if (count == 2) {
    if (escapeButton == 1) return ids = {IDOK, IDCANCEL}, MB_OKCANCEL;
    return ids = {IDYES, IDNO}, MB_YESNO;
  }
  if (escapeButton == 2) return ids = {IDYES, IDNO, IDCANCEL}, MB_YESNOCANCEL;
  return ids = {IDABORT, IDRETRY, IDIGNORE}, MB_ABORTRETRYIGNORE;
}

UINT IconFlag(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::Error: return MB_ICONERROR;
    case BoxIcon::Warning: return MB_ICONWARNING;
    case BoxIcon::Information: return MB_ICONINFORMATION;
    case BoxIcon::Question: return MB_ICONQUESTION;
  }
  return 0;
}

int TextWidth(HWND control, const std::wstring& text) {
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, HGDIOBJ(SendMessageW(control, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return size.cx;
}

RECT ClientRectOf(HWND control, HWND box) {
  RECT r{};
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Widens every button alike when a label needs it, keeping them in a row
// centred under the text, and the box wide enough for the row.
void FitButtons(Request& r) {
  std::vector<HWND> buttons;
  int need = 0;
  for (size_t i = 0; i < r.ids.size(); ++i) {
    HWND b = GetDlgItem(r.box, r.ids[i]);
    if (!b) return;
    buttons.push_back(b);
    need = std::max(need, TextWidth(b, os::Wide(r.labels[i])) + 16);
  }
  RECT first = ClientRectOf(buttons.front(), r.box);
  int width = first.right - first.left, height = first.bottom - first.top;
  if (need <= width) return;
  const int gap = 8;
  int row = int(buttons.size()) * need + int(buttons.size() - 1) * gap;
  RECT client{};
  GetClientRect(r.box, &client);
  if (row + 2 * gap > client.right) {
    RECT frame{};
    GetWindowRect(r.box, &frame);
    int grow = row + 2 * gap - client.right;
    SetWindowPos(r.box, nullptr, frame.left - grow / 2, frame.top, frame.right - frame.left + grow,
                 frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
    GetClientRect(r.box, &client);
  }
  int x = (client.right - row) / 2;
  for (HWND b : buttons) {
    MoveWindow(b, x, first.top, need, height, TRUE);
    x += need + gap;
  }
}

LRESULT CALLBACK BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  Request* r = RequestOf(box);
  if (r && message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) {
    EndDialog(box, r->escapeButton >= 0 ? r->ids[size_t(r->escapeButton)] : kClosed);
    return 0;
  }
  // Escape (the dialog's cancel command) in a box without a Cancel button
  // answers the escape button, or does nothing when there is none.
  if (r && message == WM_COMMAND && LOWORD(wParam) == IDCANCEL &&
      std::find(r->ids.begin(), r->ids.end(), IDCANCEL) == r->ids.end()) {
    if (r->escapeButton >= 0) EndDialog(box, r->ids[size_t(r->escapeButton)]);
    return 0;
  }
  if (message == WM_NCDESTROY) RemoveWindowSubclass(box, BoxProc, 0);
  return DefSubclassProc(box, message, wParam, lParam);
}

void CALLBACK WhenShown(HWND box, UINT, UINT_PTR timer, DWORD) {
  KillTimer(box, timer);
  Request* r = RequestOf(box);
  if (!r) return;
  // A copy: the observer may end the watch (and so itself) while it runs.
  if (auto observer = Observer()) observer(r->driver);
  if (r->whenShown && IsWindow(box)) r->whenShown(r->driver);
}

void Adopt(Request& r, HWND box) {
  r.box = box;
  r.driver.SetWindow(box);
  for (size_t i = 0; i < r.ids.size(); ++i) {
    HWND button = GetDlgItem(box, r.ids[i]);
    SetWindowTextW(button, os::Wide(r.labels[i]).c_str());
    r.driver.Set(int(i), button);
  }
  FitButtons(r);
  if (r.escapeButton < 0) EnableMenuItem(GetSystemMenu(box, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  SetWindowSubclass(box, BoxProc, 0, 0);
  SetTimer(box, kShownTimer, 10, WhenShown);
}

LRESULT CALLBACK ActivationHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE && !Requests().empty() && !Requests().back()->box) {
    wchar_t name[16] = {};
    GetClassNameW(HWND(wParam), name, 16);
    if (wcscmp(name, L"#32770") == 0) Adopt(*Requests().back(), HWND(wParam));
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The pressed button's index (-1 for none); `shown` tells whether the box
// came on the screen at all.
int Ask(const std::string& title, const std::string& text, BoxIcon icon, const std::vector<std::string>& buttons,
        int defaultButton, int escapeButton, const std::function<void(WindowDriver&)>& whenShown, bool& shown) {
  shown = false;
  if (!DisplayAvailable() || buttons.empty()) return -1;
  Request request;
  request.labels.assign(buttons.begin(), buttons.begin() + std::min<size_t>(buttons.size(), 3));
  request.escapeButton = escapeButton < int(request.labels.size()) ? escapeButton : -1;
  request.whenShown = whenShown;
  UINT flags = KindFor(request.labels.size(), request.escapeButton, request.ids) | IconFlag(icon) |
               UINT(std::clamp(defaultButton, 0, int(request.ids.size()) - 1)) * MB_DEFBUTTON2 |
               MB_SETFOREGROUND;
  Requests().push_back(&request);
  HHOOK hook = SetWindowsHookExW(WH_CBT, ActivationHook, nullptr, GetCurrentThreadId());
  int result = MessageBoxW(GetActiveWindow(), os::Wide(text).c_str(), os::Wide(title).c_str(), flags);
  if (hook) UnhookWindowsHookEx(hook);
  Requests().pop_back();
  shown = result != 0;
  auto it = std::find(request.ids.begin(), request.ids.end(), result);
  return it == request.ids.end() ? -1 : int(it - request.ids.begin());
}

}  // namespace

bool ShowMessageBox(const std::string& title, const std::string& text, BoxIcon icon,
                    const std::function<void(WindowDriver&)>& whenShown) {
  bool shown = false;
  Ask(title, text, icon, {"OK"}, 0, 0, whenShown, shown);
  return shown;
}

int AskQuestion(const std::string& title, const std::string& text, BoxIcon icon,
                const std::vector<std::string>& buttons, int defaultButton, int escapeButton,
                const std::function<void(WindowDriver&)>& whenShown) {
  bool shown = false;
  return Ask(title, text, icon, buttons, defaultButton, escapeButton, whenShown, shown);
}

void WatchMessageBoxes(std::function<void(WindowDriver&)> observer) { Observer() = std::move(observer); }

}  // namespace velva::ui
