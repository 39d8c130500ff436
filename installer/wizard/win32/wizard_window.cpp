/*
 * Builds the Win32 wizard window and keeps its controls in step with a WizardModel. The
 * constructor creates every panel and control once and keeps them by id in byId; from then on the
 * model alone decides what is shown, enabled, checked or written. Panels forward their controls'
 * messages to the window, where WizardProc hands them to Widgets::Handle; clicks run the actions
 * registered by Connect, and On makes each action end with Sync, which copies the model's state
 * back into the controls. Show puts the window on screen and posts a message so the licence and
 * readme viewers are filled after the first drawing. The message handler is set only after the
 * model exists, so messages sent while controls are built go to DefWindowProcW.
 */
#include "installer/wizard/wizard_window.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <system_error>

#include "installer/wizard/win32/text_viewer.h"
#include "installer/wizard/win32/wizard_fonts.h"
#include "installer/wizard/win32/wizard_pictures.h"
#include "platform/os/windows/wide_text.h"
#include "platform/ui/win32/window_driver.h"
#include "platform/ui/win32/window_kit.h"
#include "setup_common/folders.h"

namespace velva::installer {

namespace {

using namespace control;

// The size given to MakeWindow and the area Snapshot copies, starting at the client origin.
constexpr int kWidth = 480, kHeight = 335;
constexpr COLORREF kLinkColour = RGB(0, 64, 128);
constexpr COLORREF kProgressColour = RGB(0, 0, 128);
constexpr UINT kFillViewersMessage = WM_APP + 1;  // posted by Show: the first drawing is done
constexpr wchar_t kWindowClass[] = L"VelvaSetupWizard";
constexpr wchar_t kPanelClass[] = L"VelvaWizardPanel";
// A window property whose presence marks a panel as white. Panel sets it and PanelProc removes it
// at WM_NCDESTROY.
constexpr wchar_t kWhiteProperty[] = L"VelvaWhitePanel";

// Starts with a space and adds " version" only when there is a version: titel "Demo" with version
// "2" gives " Demo 2"; with no version it gives " Demo".
std::string WindowTitle(const SetupSettings& s) {
  return " " + s.titel + (s.version.empty() ? "" : " " + s.version);
}

// "&" would mark a key on a button: doubled, it shows as itself.
std::string ButtonText(const std::string& text) {
  std::string out;
  // "a&b" becomes "a&&b", so the button shows a single "&" and no key is underlined.
  for (char c : text) out += c == '&' ? "&&" : std::string(1, c);
  return out;
}

// Any non-null property value counts as white. A null window is never white.
bool IsWhitePanel(HWND window) { return window && GetPropW(window, kWhiteProperty) != nullptr; }

// A panel paints itself (white, or grey in a thin sunken frame) and hands what
// its controls report to the wizard's window.
LRESULT CALLBACK PanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Returning 1 tells Windows that the background is erased, so it is not erased a second time.
    case WM_ERASEBKGND: {
      RECT r{};
      GetClientRect(panel, &r);
      FillRect(HDC(wParam), &r, IsWhitePanel(panel) ? HBRUSH(GetStockObject(WHITE_BRUSH)) : GetSysColorBrush(COLOR_BTNFACE));
      if (!IsWhitePanel(panel)) DrawEdge(HDC(wParam), &r, BDR_SUNKENOUTER, BF_RECT);
      return 1;
    }
    // Controls have the panel as their parent, so their notifications and colour requests arrive
    // here first. They are passed on so that Handle and Colour in the wizard's window answer them.
    case WM_COMMAND: case WM_NOTIFY: case WM_DRAWITEM: case WM_CTLCOLORSTATIC: case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX:
      return SendMessageW(GetParent(panel), message, wParam, lParam);
    case WM_NCDESTROY:
      RemovePropW(panel, kWhiteProperty);
      break;
    default:
      break;
  }
  return DefWindowProcW(panel, message, wParam, lParam);
}

void RegisterPanelClass() {
  WNDCLASSEXW wc{};
  // The class is registered once per module. Later wizards find it here and reuse it.
  if (GetClassInfoExW(GetModuleHandleW(nullptr), kPanelClass, &wc)) return;
  wc = WNDCLASSEXW{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = PanelProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = kPanelClass;
  RegisterClassExW(&wc);
}

// Only "Button" windows of the push or default-push type count. Checkboxes and radio buttons share
// the class and are excluded by the style mask.
bool IsPushButton(HWND control) {
  wchar_t name[16] = {};
  GetClassNameW(control, name, 16);
  const LONG_PTR type = GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
  return _wcsicmp(name, L"Button") == 0 && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
}

// What the window procedure hands the wizard's messages to; nothing: the default.
using MessageHandler = std::function<std::optional<LRESULT>(UINT, WPARAM, LPARAM)>;

// A message goes to DefWindowProcW until a handler is present and set, and also whenever the
// handler answers with no value.
LRESULT CALLBACK WizardProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* handler = static_cast<MessageHandler*>(ui::SelfOf(window, message, lParam));
  if (handler && *handler)
    if (std::optional<LRESULT> result = (*handler)(message, wParam, lParam)) return *result;
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

// Everything the window needs: the handles, the model, the pictures and per-window state. settings
// and texts are references, so the caller's objects must outlive the window.
struct WizardWindow::Widgets {
  Widgets(const SetupSettings& s, const InstallerTexts& t, const std::string& folder)
      : settings(s), texts(t), setupFolder(folder) {}
  ~Widgets();
  const SetupSettings& settings;
  const InstallerTexts& texts;
  std::string setupFolder;
  std::unique_ptr<WizardModel> model;
  HWND window = nullptr;
  // Every panel, control and viewer by its id. Sync walks the whole map on each call.
  std::map<int, HWND> byId;
  std::map<int, int> fontOf;  // the layout's font number of each labelled control
  ui::Win32WindowDriver driver;
  HBITMAP sidePicture = nullptr;
  HICON headerIcon = nullptr;
  // The files the viewers read once the window is on the screen (a long
  // licence would hold up the start); only their summaries are read before.
  std::string licencePath, readmePath;
  // Copied from the licence summary and reported by LicenceTooLarge.
  bool licenceTooLarge = false;
  // Keeps FillViewers to one run, whether it comes from the posted message or from Sync.
  bool viewersFilled = false;
  // Set when WM_CLOSE makes the model quit, and read through ClosedByRequest.
  bool closedByRequest = false;
  bool syncing = false;  // the window sets a field's text: no typing to report
  // Holds the button id plus 100 times the page, so the same button on a new page counts as new
  // and receives the focus again.
  int focusedDefault = 0;  // the default button the focus was last put on (0: none yet)
  HWND lastFocus = nullptr;  // the focus to give back when the window is active again
  // The lines the listbox shows. SyncLog compares them with the model's log.
  std::vector<std::string> shownLog;
  WizardWindow* owner = nullptr;
  // Actions by control id, set by On and run by Command.
  std::map<int, std::function<void()>> actions;
  MessageHandler handler;  // set once the model is there

  HWND Make(HWND parent, int id, const wchar_t* cls, const std::string& text, DWORD style, int x, int y, int w,
            int h, int font, DWORD exStyle = 0);
  HWND Panel(int id, int x, int y, int w, int h, bool white);
  HWND Text(HWND panel, int id, int x, int y, int w, int h, const std::string& text, int font, bool centred);
  HWND Button(HWND parent, int id, int x, int y, int w, int h, const std::string& text, int font, DWORD kind);
  void BuildWelcomeAndHeader();
  void BuildLicenceAndSettings();
  void BuildReadmeAndFinish();
  void BuildButtonsRow();
  void Fit(HWND control);
  void SetLabel(int id, const std::string& text);
  void SyncLog();
  int DefaultButton() const;
  void ShowDefaultFrame();
  LRESULT Command(int id, int code, HWND from);
  LRESULT Colour(HDC dc, HWND control);
  std::optional<LRESULT> Handle(UINT message, WPARAM wParam, LPARAM lParam);
};

// The body runs before the members are destroyed, so the window goes away while the model and
// pictures still exist for any message sent during destruction.
WizardWindow::Widgets::~Widgets() {
  if (window && IsWindow(window)) DestroyWindow(window);
  if (sidePicture) DeleteObject(sidePicture);
  if (headerIcon) DestroyIcon(headerIcon);
}

// `x`, `y`: the window's coordinates; a control on a panel is placed in the panel.
HWND WizardWindow::Widgets::Make(HWND parent, int id, const wchar_t* cls, const std::string& text, DWORD style,
                                 int x, int y, int w, int h, int font, DWORD exStyle) {
  POINT at{x, y};
  // Coordinates are given in the window's space. On the welcome panel, placed at x 130, a text at
  // x 140 lands at x 10 inside the panel.
  if (parent != window) MapWindowPoints(window, parent, &at, 1);
  HWND control = ui::MakeControl(parent, cls, text, style, at.x, at.y, w, h, id, WizardFont(font), exStyle);
  byId[id] = control;
  // Fit finds a control's font here. Panels and text viewers are not made through Make, so they
  // have no entry and Fit skips them.
  fontOf[id] = font;
  return control;
}

HWND WizardWindow::Widgets::Panel(int id, int x, int y, int w, int h, bool white) {
  // WS_EX_CONTROLPARENT lets Tab move into the panel's controls. Panels get no font and no fontOf
  // entry.
  HWND panel = ui::MakeControl(window, kPanelClass, "", WS_CLIPCHILDREN, x, y, w, h, id, nullptr,
                               WS_EX_CONTROLPARENT);
  if (white) SetPropW(panel, kWhiteProperty, HANDLE(1));
  byId[id] = panel;
  return panel;
}

HWND WizardWindow::Widgets::Text(HWND panel, int id, int x, int y, int w, int h, const std::string& text,
                                 int font, bool centred) {
  // SS_NOPREFIX shows "&" in a text as itself instead of as a key mark.
  return Make(panel, id, L"Static", text, SS_NOPREFIX | (centred ? SS_CENTER : SS_LEFT), x, y, w, h, font);
}

HWND WizardWindow::Widgets::Button(HWND parent, int id, int x, int y, int w, int h, const std::string& text,
                                   int font, DWORD kind) {
  return Make(parent, id, L"Button", ButtonText(text), kind | WS_TABSTOP, x, y, w, h, font);
}

void WizardWindow::Widgets::BuildWelcomeAndHeader() {
  const InstallerTexts& t = texts;
  // The welcome panel starts at x 130, which leaves the left 130 pixels to the side picture.
  HWND welcome = Panel(kWelcomePanel, 130, 0, 350, 300, true);
  Text(welcome, kWelcomeTitle, 140, 10, 330, 60, t[13], 5, true);
  Text(welcome, kWelcomeText, 140, 80, 330, 120, t[14] + "\r\n\r\n" + t[15] + "\r\n\r\n" + t[16], 3, false);
  Text(welcome, kWelcomeFooter, 140, 245, 330, 45, t[17], 3, false);
  // Owner-drawn: Handle paints it with DrawPicture on WM_DRAWITEM. It stays blank when sidePicture
  // is null.
  Make(window, kSidePicture, L"Static", "", SS_OWNERDRAW, 0, 0, 130, 300, 0);
  sidePicture = LoadSidePicture(setup::PathInsideFolder(setupFolder, settings.bitmap));

  HWND header = Panel(kHeader, 0, 0, 480, 48, true);
  // Title and subtitle start empty. Sync fills them from the model's texts for the page.
  Text(header, kHeaderTitle, 10, 10, 415, 15, "", 2, false);
  Text(header, kSubtitle, 20, 25, 405, 15, "", 1, false);
  Make(header, kHeaderIcon, L"Static", "", SS_OWNERDRAW, 440, 9, 32, 32, 0);
  headerIcon = LoadHeaderIcon(setup::PathInsideFolder(setupFolder, "header.ico"));
}

void WizardWindow::Widgets::BuildLicenceAndSettings() {
  const InstallerTexts& t = texts;
  // The licence, settings and readme panels share one rectangle below the header. The model shows
  // the one for the current page.
  HWND licence = Panel(kLicencePanel, 0, 50, 480, 250, false);
  // The viewer is not made by Make, so it is added to byId here for Sync, Sight and FillViewers to
  // reach.
  byId[kLicenceView] = MakeTextViewer(licence, 10, 10, 455, 190, kLicenceView);
  // WS_GROUP starts the radio group, so the two auto radio buttons exclude each other. y 258 lands
  // at y 208 inside the panel, which starts at y 50.
  Button(licence, kAccept, 10, 258, 455, 15, t[20], 3, BS_AUTORADIOBUTTON | WS_GROUP);
  Button(licence, kDecline, 10, 277, 455, 15, t[21], 3, BS_AUTORADIOBUTTON);

  HWND panel = Panel(kSettingsPanel, 0, 50, 480, 250, false);
  Text(panel, kFolderLabel, 10, 80, 375, 15, t[24], 4, false);
  Make(panel, kFolderField, L"Edit", "", WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, 10, 105, 300, 20, 0,
       WS_EX_CLIENTEDGE);
  Button(panel, kFolderButton, 315, 105, 65, 20, t[65], 0, BS_PUSHBUTTON);
  Text(panel, kMenuLabel, 10, 165, 375, 15, t[25], 4, false);
  Make(panel, kMenuField, L"Edit", "", WS_TABSTOP | ES_AUTOHSCROLL, 10, 190, 175, 20, 0, WS_EX_CLIENTEDGE);
  Button(panel, kMenuButton, 190, 190, 65, 20, t[65], 0, BS_PUSHBUTTON);
  Button(panel, kNoMenuBox, 10, 215, 370, 15, t[26], 1, BS_AUTOCHECKBOX);
  Button(panel, kDesktopBox, 10, 275, 370, 15, t[27], 3, BS_AUTOCHECKBOX);
}

void WizardWindow::Widgets::BuildReadmeAndFinish() {
  const InstallerTexts& t = texts;
  HWND readme = Panel(kReadmePanel, 0, 50, 480, 250, false);
  byId[kReadmeView] = MakeTextViewer(readme, 10, 10, 455, 225, kReadmeView);

  // The finish panel covers the same place as the welcome panel.
  HWND finish = Panel(kFinishPanel, 130, 0, 350, 300, true);
  Text(finish, kFinishTitle, 140, 15, 330, 50, t[30], 5, true);
  // The hint, the run box and the progress bar overlap near y 245. The model hides the hint when
  // the installation begins, hides the progress at its end and only then shows the run box.
  Text(finish, kFinishHint, 140, 260, 330, 40, t[32], 3, true);
  Text(finish, kStatus, 140, 75, 330, 15, "", 4, false);
  Button(finish, kRunBox, 140, 245, 330, 15, t[34], 3, BS_AUTOCHECKBOX);
  Make(finish, kLog, L"ListBox", "", WS_VSCROLL | LBS_NOSEL | LBS_NOINTEGRALHEIGHT, 140, 100, 330, 130, 0,
       WS_EX_CLIENTEDGE);
  HWND progress = Make(finish, kProgress, PROGRESS_CLASSW, "", PBS_SMOOTH, 140, 245, 330, 20, 0);
  // The range 0..100 matches the model's ProgressPercent.
  SendMessageW(progress, PBM_SETRANGE32, 0, 100);
  SendMessageW(progress, PBM_SETBARCOLOR, 0, LPARAM(kProgressColour));
}

void WizardWindow::Widgets::BuildButtonsRow() {
  const InstallerTexts& t = texts;
  // SS_NOTIFY makes a click on the link reach Command as STN_CLICKED.
  Make(window, kLink, L"Static", settings.web, SS_NOPREFIX | SS_NOTIFY | SS_LEFT, 10, 310, 240, 15, 2);
  Button(window, kBack, 250, 307, 65, 22, "< " + t[62], 0, BS_PUSHBUTTON);
  Button(window, kNext, 320, 307, 65, 22, t[61] + " >", 0, BS_DEFPUSHBUTTON);
  // Install covers most of Next's place and Finish covers Cancel's. The model shows only one of
  // each pair at a time.
  Button(window, kInstall, 325, 307, 80, 22, t[66], 6, BS_DEFPUSHBUTTON);
  Button(window, kCancel, 415, 307, 60, 22, t[64], 0, BS_PUSHBUTTON);
  Button(window, kFinish, 415, 307, 60, 22, t[67], 0, BS_DEFPUSHBUTTON);
  // The separator line has id -1 and is not kept in byId, so Sync never hides it.
  ui::MakeControl(window, L"Static", "", SS_ETCHEDHORZ, 0, 300, 483, 2, -1, nullptr);
}

// A label that does not fit takes the next smaller size of its font.
void WizardWindow::Widgets::Fit(HWND control) {
  // Tries the font's sizes from the largest down, three steps at most. If none fits, the smallest
  // one tried stays.
  const int id = GetDlgCtrlID(control);
  if (!fontOf.count(id)) return;
  for (int smaller = 0; smaller <= 3; ++smaller) {
    SendMessageW(control, WM_SETFONT, WPARAM(WizardFont(fontOf[id], smaller)), TRUE);
    if (ui::TextFits(control)) return;
  }
}

void WizardWindow::Widgets::SetLabel(int id, const std::string& text) {
  HWND control = byId[id];
  // An unchanged text is left alone, so it is neither redrawn nor fitted again.
  if (ui::TextOf(control) == text) return;
  ui::SetText(control, text);
  Fit(control);
}

void WizardWindow::Widgets::SyncLog() {
  HWND log = byId[kLog];
  const std::vector<std::string>& lines = model->Log();
  // The size test comes first so std::equal never reads past the model's log. If the shown lines
  // are a prefix (3 shown, 5 logged, the first 3 equal), only the last 2 are added. A replaced
  // line or a shorter log fails the test and rebuilds the list.
  const bool appended = lines.size() >= shownLog.size() &&
                        std::equal(shownLog.begin(), shownLog.end(), lines.begin());
  if (!appended) {
    SendMessageW(log, LB_RESETCONTENT, 0, 0);
    shownLog.clear();
  }
  for (size_t i = shownLog.size(); i < lines.size(); ++i)
    SendMessageW(log, LB_ADDSTRING, 0, LPARAM(os::Wide(lines[i]).c_str()));
  shownLog = lines;
  // Scrolls so the newest line is in view.
  if (!lines.empty()) SendMessageW(log, LB_SETTOPINDEX, WPARAM(lines.size() - 1), 0);
}

// The page's default button: Next, Install or Finish, whichever is shown.
int WizardWindow::Widgets::DefaultButton() const {
  // Later ids win when several are visible, so Finish beats Install and Install beats Next. 0
  // means none is shown.
  int current = 0;
  for (int id : {kNext, kInstall, kFinish})
    if (model->Visible(id)) current = id;
  return current;
}

// The push button with the focus wears the default frame, else the page's default.
void WizardWindow::Widgets::ShowDefaultFrame() {
  HWND focus = GetFocus();
  const bool onButton = focus && IsChild(window, focus) && IsPushButton(focus);
  for (int id : {kBack, kNext, kInstall, kCancel, kFinish, kFolderButton, kMenuButton}) {
    HWND button = byId[id];
    const bool framed = onButton ? button == focus : id == DefaultButton();
    const DWORD style = framed ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    // The style is changed only when it differs, so unchanged buttons are not redrawn on every
    // Sync.
    if ((GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK) != LONG_PTR(style))
      SendMessageW(button, BM_SETSTYLE, style, TRUE);
  }
}

LRESULT WizardWindow::Widgets::Command(int id, int code, HWND from) {
  // A command with IDCANCEL's id that comes from the subtitle control is not taken as Escape.
  // Escape goes through the same path as a click, so the Cancel action's own visible and enabled
  // check applies as well.
  if (id == IDCANCEL && from != byId[kSubtitle]) {  // Escape: Cancel where the page offers it
    if (model->Visible(kCancel) && model->Enabled(kCancel)) Command(kCancel, BN_CLICKED, byId[kCancel]);
    return 0;
  }
  // syncing is set while Sync writes a field, so that write does not come back as typing and run
  // Sync again inside Sync.
  if ((id == kFolderField || id == kMenuField) && code == EN_CHANGE && !syncing) {
    model->EditField(id, ui::TextOf(from));
    owner->Sync();
  } else if ((id == kFolderField || id == kMenuField) && code == EN_KILLFOCUS) {
    model->FieldLostFocus(id);
    owner->Sync();
  } else if ((code == BN_CLICKED || (id == kLink && code == STN_CLICKED)) && actions.count(id)) {
    // A message that arrives for a hidden or disabled control runs nothing, even when it was
    // queued before the control changed.
    if (IsWindowEnabled(byId[id]) && IsWindowVisible(byId[id])) actions[id]();
  }
  return 0;
}

// Texts on the white panels stand on white; the link is drawn in its colour.
LRESULT WizardWindow::Widgets::Colour(HDC dc, HWND control) {
  // The link is drawn in its own colour on a transparent background over the button-face brush.
  if (control == byId[kLink]) {
    SetTextColor(dc, kLinkColour);
    SetBkMode(dc, TRANSPARENT);
    return LRESULT(GetSysColorBrush(COLOR_BTNFACE));
  }
  if (!IsWhitePanel(GetParent(control))) return DefWindowProcW(window, WM_CTLCOLORSTATIC, WPARAM(dc), LPARAM(control));
  // On white panels, enabled texts use the window text colour and disabled ones the grey text
  // colour.
  SetTextColor(dc, GetSysColor(IsWindowEnabled(control) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  SetBkColor(dc, RGB(255, 255, 255));
  return LRESULT(GetStockObject(WHITE_BRUSH));
}

std::optional<LRESULT> WizardWindow::Widgets::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      return Command(LOWORD(wParam), HIWORD(wParam), HWND(lParam));
    case WM_CTLCOLORSTATIC: case WM_CTLCOLORBTN:
      return Colour(HDC(wParam), HWND(lParam));
    case WM_DRAWITEM: {
      // Only the side picture and the header icon are owner-drawn. Each is drawn with only its own
      // picture.
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item.CtlID == UINT(kSidePicture)) DrawPicture(item, sidePicture, nullptr);
      if (item.CtlID == UINT(kHeaderIcon)) DrawPicture(item, nullptr, headerIcon);
      return TRUE;
    }
    case DM_GETDEFID: {  // Return: the focused push button, else the page's default
      HWND focus = GetFocus();
      int id = focus && IsChild(window, focus) && IsPushButton(focus) ? GetDlgCtrlID(focus) : DefaultButton();
      // Returning 0 when no default button is shown means there is no default id.
      return id ? MAKELRESULT(id, DC_HASDEFID) : 0;
    }
    case WM_NEXTDLGCTL: {  // Tab and Shift+Tab
      // A non-zero LOWORD(lParam) means wParam is the control to focus. Otherwise wParam tells the
      // direction, and non-zero means backwards. As in dialog boxes, an edit field reached this
      // way has all its text selected.
      HWND next = LOWORD(lParam) ? HWND(wParam) : GetNextDlgTabItem(window, GetFocus(), wParam != 0);
      if (next) SetFocus(next);
      if (next && GetDlgCtrlID(next) == kFolderField) SendMessageW(next, EM_SETSEL, 0, -1);
      if (next && GetDlgCtrlID(next) == kMenuField) SendMessageW(next, EM_SETSEL, 0, -1);
      ShowDefaultFrame();
      return 0;
    }
    case WM_CLOSE:
      // During the installation the close box does nothing. Otherwise the model turns it into
      // Cancel or Finish. Returning 0 keeps DefWindowProcW from destroying the window, and
      // RunUntilQuit ends once the model quits.
      if (!model->Installing()) {
        model->CloseRequest();
        closedByRequest = model->Quit();
        owner->Sync();
      }
      return 0;
    case WM_ACTIVATE:
      // The focus is saved when the window deactivates and given back when it activates again.
      // Returning 0 stops the default handling from moving the focus elsewhere.
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(window, focus)) lastFocus = focus;
      } else if (lastFocus && IsWindow(lastFocus) && IsWindowVisible(lastFocus)) {
        SetFocus(lastFocus);
        return 0;
      }
      break;
    case kFillViewersMessage:
      owner->FillViewers();
      return 0;
    default:
      break;
  }
  return std::nullopt;
}

// The order matters: controls, fitting and the driver come first, then the text summaries and the
// model, and only then the handler. Handle uses the model, so it must not receive messages before
// the model exists.
WizardWindow::WizardWindow(const SetupSettings& settings, const InstallerTexts& texts,
                           const std::string& setupFolder)
    : w_(std::make_unique<Widgets>(settings, texts, setupFolder)) {
  Widgets& w = *w_;
  w.owner = this;
  // The progress bar's class must be initialised before BuildReadmeAndFinish creates it.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  RegisterPanelClass();
  w.window = ui::MakeWindow(kWindowClass, WizardProc, WindowTitle(settings), WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN,
                            WS_EX_CONTROLPARENT, kWidth, kHeight, nullptr, &w.handler);
  w.BuildWelcomeAndHeader();
  w.BuildLicenceAndSettings();
  w.BuildReadmeAndFinish();
  w.BuildButtonsRow();
  // Every labelled control starts at the largest size of its font that fits.
  for (auto& [id, control] : w.byId) w.Fit(control);
  w.driver.SetWindow(w.window);
  for (const auto& [id, control] : w.byId) w.driver.Set(id, control);

  // The model gets only hasText, so a file without text leads to no licence or readme page. An
  // empty path leaves that viewer unfilled.
  std::string licence = FirstTextFile(setupFolder, "licence");
  std::string readme = FirstTextFile(setupFolder, "readme");
  const TextFileSummary licenceSummary = SummariseRichTextFile(licence);
  const TextFileSummary readmeSummary = SummariseRichTextFile(readme);
  w.licencePath = licence;
  w.readmePath = readme;
  w.licenceTooLarge = licenceSummary.tooLarge;
  w.model = std::make_unique<WizardModel>(settings, texts, licenceSummary.hasText, readmeSummary.hasText);
  // The lambda captures w by reference. w lives in w_ as long as the window, and the window is
  // destroyed before the model.
  w.handler = [&w](UINT message, WPARAM wParam, LPARAM lParam) { return w.Handle(message, wParam, lParam); };
  Connect();
  Sync();
}

WizardWindow::~WizardWindow() = default;

WizardModel& WizardWindow::Model() { return *w_->model; }

ui::WindowHandle WizardWindow::Handle() {
  HWND window = w_->window;
  // Returns 0 while the window is hidden or gone.
  return window && IsWindow(window) && IsWindowVisible(window) ? ui::WindowHandle(window) : 0;
}

ui::WindowDriver& WizardWindow::Driver() { return w_->driver; }

bool WizardWindow::ClosedByRequest() const { return w_->closedByRequest; }

bool WizardWindow::LicenceTooLarge() const { return w_->licenceTooLarge; }

void WizardWindow::Show() {
  ShowWindow(w_->window, SW_SHOW);
  SetForegroundWindow(w_->window);
  // UpdateWindow paints the window now, so the posted message below is handled only after the
  // first drawing.
  UpdateWindow(w_->window);
  Sync();
  PostMessageW(w_->window, kFillViewersMessage, 0, 0);
}

void WizardWindow::FillViewers() {
  // Runs once only.
  if (w_->viewersFilled) return;
  w_->viewersFilled = true;
  if (!w_->licencePath.empty()) ShowDocument(w_->byId[kLicenceView], LoadRichTextFile(w_->licencePath));
  if (!w_->readmePath.empty()) ShowDocument(w_->byId[kReadmeView], LoadRichTextFile(w_->readmePath));
}

// Runs until the model quits or the window is gone or hidden.
void WizardWindow::RunUntilQuit() {
  while (!w_->model->Quit() && IsWindow(w_->window) && IsWindowVisible(w_->window)) ui::PumpMessages(0.05);
}

// Input that waited while the installation ran is taken from the queue and
// dropped; the rest (drawing, the window's own messages) is handled.
void WizardWindow::Flush() {
  Sync();
  // Pending drawing is done now, before the queued input is thrown away.
  RedrawWindow(w_->window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {}
  while (PeekMessageW(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {}
  while (PeekMessageW(&msg, nullptr, WM_NCMOUSEMOVE, WM_NCMBUTTONDBLCLK, PM_REMOVE)) {}
  ui::PumpMessages(0);
}

void WizardWindow::On(int id, std::function<void()> action) {
  // Replaces any earlier action for this id, and makes each action end with Sync.
  w_->actions[id] = [this, action] {
    action();
    Sync();
  };
}

void WizardWindow::Connect() {
  WizardModel& m = *w_->model;
  // The lambdas keep a reference to the model, which lives as long as Widgets.
  On(kNext, [&m] { m.Next(); });
  On(kBack, [&m] { m.Back(); });
  On(kCancel, [&m] { m.Cancel(); });
  On(kFinish, [&m] { m.Finish(); });
  On(kAccept, [this, &m] {
    // Auto radio buttons are already checked when BN_CLICKED arrives. Only the button that is now
    // checked changes the model.
    if (SendMessageW(w_->byId[kAccept], BM_GETCHECK, 0, 0) == BST_CHECKED) m.ChooseAccept(true);
  });
  On(kDecline, [this, &m] {
    if (SendMessageW(w_->byId[kDecline], BM_GETCHECK, 0, 0) == BST_CHECKED) m.ChooseAccept(false);
  });
  for (int box : {kNoMenuBox, kDesktopBox, kRunBox})
    On(box, [this, &m, box] { m.SetChecked(box, SendMessageW(w_->byId[box], BM_GETCHECK, 0, 0) == BST_CHECKED); });
  On(kFolderButton, [this, &m] {
    // With no chooseFolder set, nothing happens. An empty pick is ignored by the model.
    if (chooseFolder) m.FolderPicked(chooseFolder(m.Texts()[38], m.DerivedInstallFolder()));
  });
  On(kMenuButton, [this, &m] {
    if (chooseStartMenu) m.StartMenuPicked(chooseStartMenu(m.Text(kMenuField)));
  });
  On(kLink, [this, &m] {
    if (openLink) openLink(m.Settings().web);
  });
  On(kInstall, [this] {
    // The install action runs only when it is set and no installation is running.
    if (install && !w_->model->Installing()) install();
  });
}

// Visibility is set from Offered, the control's own flag, and not from Visible, because a hidden
// panel already hides its child windows.
void WizardWindow::Sync() {
  Widgets& w = *w_;
  WizardModel& m = *w.model;
  // Past the welcome page the viewers are filled at once. On page 1 they wait for the message that
  // Show posts.
  if (m.Page() != 1) FillViewers();
  // The focus is read before anything is hidden, so the character drop below can target the
  // control that just lost visibility.
  HWND focus = GetFocus();
  for (auto& [id, control] : w.byId) {
    const bool shown = m.Offered(id);
    if (bool(GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE) != shown)
      ShowWindow(control, shown ? SW_SHOWNA : SW_HIDE);
    if (bool(IsWindowEnabled(control)) != m.Enabled(id)) EnableWindow(control, m.Enabled(id));
  }
  // Characters still queued for a control that was just hidden are dropped:
  // the dialog manager would look for their key mark among the shown
  // controls, starting from that one, and never come back to it.
  MSG pending;
  if (focus && !IsWindowVisible(focus))
    while (PeekMessageW(&pending, focus, WM_CHAR, WM_SYSDEADCHAR, PM_REMOVE)) {}
  for (int id : {kHeaderTitle, kSubtitle, kStatus}) w.SetLabel(id, m.Text(id));
  for (int id : {kFolderField, kMenuField}) {
    if (ui::TextOf(w.byId[id]) == m.Text(id)) continue;
    w.syncing = true;
    ui::SetText(w.byId[id], m.Text(id));
    w.syncing = false;
  }
  for (int id : {kAccept, kDecline, kNoMenuBox, kDesktopBox, kRunBox})
    SendMessageW(w.byId[id], BM_SETCHECK, m.Checked(id) ? BST_CHECKED : BST_UNCHECKED, 0);
  w.SyncLog();
  SendMessageW(w.byId[kProgress], PBM_SETPOS, WPARAM(m.ProgressPercent()), 0);
  // The focus moves first and the frames follow it, so the framed button matches the new focus.
  FocusDefaultButton();
  w.ShowDefaultFrame();
}

// When another default button comes up (a new page, Finish after the
// installation) the focus goes to it; where it waits for a choice (the
// licence page) to the first option instead.
void WizardWindow::FocusDefaultButton() {
  if (!IsWindowVisible(w_->window)) return;
  WizardModel& m = *w_->model;
  const int current = w_->DefaultButton();
  // Leaving page 2 for page 3 with Next as the default turns kNext + 200 into kNext + 300, so the
  // focus moves again even though the button is the same.
  const int key = current + 100 * m.Page();
  if (current == 0 || key == w_->focusedDefault) return;
  w_->focusedDefault = key;
  HWND target = w_->byId[current];
  // On the licence page Next is disabled until Accept is chosen, so the focus goes to Accept
  // instead.
  if (!m.Enabled(current) && m.Visible(kAccept)) target = w_->byId[kAccept];
  SetFocus(target);
}

ViewerSight WizardWindow::Sight(int viewer) { return SightOf(w_->byId[viewer]); }

std::string WizardWindow::ViewerText(int viewer) {
  // "\r\n" becomes one "\n", and a lone "\r" or "\v" becomes "\n"; then trailing newlines go.
  // Traced: "a\r\nb\vc\r" gives "a\nb\nc".
  std::string text = ui::TextOf(w_->byId[viewer]);
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i] == '\r' || text[i] == '\v' ? '\n' : text[i];
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// The lines the listbox shows as of the last Sync.
std::vector<std::string> WizardWindow::LogLines() { return w_->shownLog; }

bool WizardWindow::ShowsPicture(int id) {
  // Any other id gives false.
  return id == kSidePicture ? w_->sidePicture != nullptr : id == kHeaderIcon && w_->headerIcon != nullptr;
}

std::vector<uint32_t> WizardWindow::Snapshot() {
  HWND window = w_->window;
  // The pixels are copied from the screen, so the window must be visible. A hidden window gives an
  // empty vector.
  if (!IsWindowVisible(window)) return {};
  RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = kWidth;
  info.bmiHeader.biHeight = -kHeight;  // the top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HDC copy = CreateCompatibleDC(screen);
  // If the section cannot be made, the result is empty, and the DCs are still released below.
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  std::vector<uint32_t> pixels;
  if (bitmap) {
    HGDIOBJ old = SelectObject(copy, bitmap);
    BitBlt(copy, 0, 0, kWidth, kHeight, screen, origin.x, origin.y, SRCCOPY);
    SelectObject(copy, old);
    const auto* bgra = static_cast<const uint32_t*>(bits);
    for (int i = 0; i < kWidth * kHeight; ++i)
      pixels.push_back(0xFF000000u | (bgra[i] & 0xFF) << 16 | (bgra[i] & 0xFF00) | (bgra[i] >> 16 & 0xFF));
    DeleteObject(bitmap);
  }
  DeleteDC(copy);
  ReleaseDC(nullptr, screen);
  return pixels;
}

}  // namespace velva::installer
