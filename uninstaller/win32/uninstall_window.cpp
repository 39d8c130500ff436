// The uninstaller's window as a Win32 window: the white header with title,
// message and the uninstaller's icon, what is removed, the delete-all check
// box, OK / Cancel and then Ready, and a status bar naming the item being
// removed. No system menu: a close request that comes all the same acts like
// the button that is showing.
#include "uninstaller/uninstall_window.h"

#include "platform/gfx/image.h"  // before windows.h, whose RGB macro would meet gfx::RGB

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>

#include "platform/gfx/app_fonts.h"
#include "platform/os/program_path.h"
#include "platform/ui/message_box.h"
#include "platform/ui/win32/window_driver.h"
#include "platform/ui/win32/window_kit.h"
#include "setup_common/assets/setup_icons.h"
#include "setup_common/elevation.h"
#include "setup_common/login/admin_login.h"

namespace velva::uninstaller {

namespace {

constexpr int kWidth = 400, kHeight = 200;
// Static controls whose bottom edge lies within this band get a white background in
// WM_CTLCOLORSTATIC, and WM_PAINT fills the band white.
constexpr int kHeaderHeight = 48;
constexpr wchar_t kClassName[] = L"VelvaUninstallWindow";
constexpr const char* kDialogFont = "MS Sans Serif";  // 8 points: check box, buttons, status bar

// The system's ids of the window's controls.
enum : int { kTitleId = 2, kHeaderTextId = 3, kPictureId = 4, kOkId = 5, kCancelId = 6, kReadyId = 7,
             kRemoveInfoId = 8, kNameId = 9, kDeleteAllId = 10, kStatusId = 11 };

// Doubles each '&' so buttons show it literally instead of underlining the next letter; for
// example, "R&D" becomes "R&&D".
std::string ButtonText(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '&' ? "&&" : std::string(1, c);
  return out;
}

// SS_NOPREFIX shows '&' as is, and SS_ENDELLIPSIS cuts text that overflows the width with "...".
HWND Text(HWND parent, int x, int y, int w, int h, const std::string& text, int points, bool bold, int id) {
  return ui::MakeControl(parent, L"STATIC", text, SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, x, y, w, h, id,
                         ui::FontOf("Arial", points, bold));
}

HWND Button(HWND parent, int x, int y, int w, int h, const std::string& text, int id, bool isDefault) {
  return ui::MakeControl(parent, L"BUTTON", ButtonText(text),
                         WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), x, y, w, h, id,
                         ui::FontOf(kDialogFont, 8));
}

// The 32 x 32 picture as an icon with its alpha channel; null when the bytes
// are no picture.
HICON IconOf(std::span<const uint8_t> png) {
  gfx::Image* image = gfx::DecodePng(png.data(), png.size());
  if (!image) return nullptr;
  const int w = gfx::ImageWidth(image), h = gfx::ImageHeight(image);
  BITMAPV5HEADER header{};
  header.bV5Size = sizeof header;
  header.bV5Width = w;
  header.bV5Height = -h;  // top row first
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_BITFIELDS;
  header.bV5RedMask = 0x00FF0000;
  header.bV5GreenMask = 0x0000FF00;
  header.bV5BlueMask = 0x000000FF;
  header.bV5AlphaMask = 0xFF000000;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits,
                                    nullptr, 0);
  ReleaseDC(nullptr, screen);
  HICON icon = nullptr;
  if (colour && bits) {
    const gfx::Pixel* from = gfx::ImagePixels(image);
    auto* to = static_cast<uint32_t*>(bits);
    for (int i = 0; i < w * h; ++i)  // RGBA in memory to BGRA
      to[i] = uint32_t(gfx::Alpha(from[i])) << 24 | uint32_t(gfx::Red(from[i])) << 16 |
              uint32_t(gfx::Green(from[i])) << 8 | uint32_t(gfx::Blue(from[i]));
    // CreateIconIndirect needs a mask bitmap as well as the colour bitmap; the icon keeps its own
    // copies, so both bitmaps are deleted here and only the icon is returned.
    HBITMAP mask = CreateBitmap(w, h, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, colour};
    icon = CreateIconIndirect(&info);
    DeleteObject(mask);
  }
  if (colour) DeleteObject(colour);
  gfx::FreeImage(image);
  return icon;
}

// A stock brush, so it is never deleted.
HBRUSH WhiteBrush() { return HBRUSH(GetStockObject(WHITE_BRUSH)); }

}  // namespace

// Holds the native handles and the driver behind UninstallWindow, so the header exposes no Win32
// types; it lives as long as the window object.
struct UninstallWindow::Widgets {
  HWND window = nullptr;
  HWND ok = nullptr;
  HWND cancel = nullptr;
  HWND ready = nullptr;
  HWND deleteAll = nullptr;
  HWND status = nullptr;
  HICON icon = nullptr;
  ui::Win32WindowDriver driver;
  int defaultId = kOkId;  // the button Return presses when no button has the focus

  void Build(UninstallWindow* self, const UninstallerTexts& texts, const std::string& title);
  void ShowReady();
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT Command(UninstallWindow& self, WORD id);
};

void UninstallWindow::Widgets::Build(UninstallWindow* self, const UninstallerTexts& texts,
                                     const std::string& title) {
  // Registers the status bar class, which must happen before the status control below is created.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  // Without WS_SYSMENU the caption has no close box; `self` is handed over so that Procedure can
  // find the object through ui::SelfOf.
  window = ui::MakeWindow(kClassName, Procedure, title, WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN, 0, kWidth,
                          kHeight, nullptr, self);
  HWND titleText = Text(window, 10, 10, 345, 15, texts[kTitle], 8, true, kTitleId);
  HWND headerText = Text(window, 20, 24, 335, 15, texts[kHeaderMsg], 8, false, kHeaderTextId);
  icon = IconOf(setup::UninstallerIcon32Png());
  HWND picture = ui::MakeControl(window, L"STATIC", "", SS_ICON | SS_REALSIZECONTROL, 360, 8, 32, 32, kPictureId,
                                 nullptr);
  // The icon stays owned by Widgets and is destroyed in the window's destructor, not by the
  // control.
  if (icon) SendMessageW(picture, STM_SETICON, WPARAM(icon), 0);
  HWND removeInfo = Text(window, 10, 60, 380, 18, texts[kRemoveInfo], 10, false, kRemoveInfoId);
  HWND name = Text(window, 10, 80, 380, 18, texts[kNameAndVersion], 10, true, kNameId);
  // The leading space puts a gap between the box and its text.
  deleteAll = ui::MakeControl(window, L"BUTTON", ButtonText(" " + texts[kDeleteAll]), WS_TABSTOP | BS_AUTOCHECKBOX,
                              10, 110, 380, 15, kDeleteAllId, ui::FontOf(kDialogFont, 8));
  // An etched line above the buttons; id -1 because nothing refers to it.
  ui::MakeControl(window, L"STATIC", "", SS_ETCHEDHORZ, 2, 144, 399, 2, -1, nullptr);
  ok = Button(window, 5, 151, 60, 20, texts[kOk], kOkId, true);
  cancel = Button(window, 325, 151, 70, 20, texts[kCancel], kCancelId, false);
  // Sits where Cancel sits and stays hidden until ShowReady swaps it in.
  ready = Button(window, 325, 151, 70, 20, texts[kReady], kReadyId, true);
  ShowWindow(ready, SW_HIDE);
  // Zero size, because the status bar places itself along the window's bottom edge.
  status = ui::MakeControl(window, STATUSCLASSNAMEW, "", 0, 0, 0, 0, 0, kStatusId, ui::FontOf(kDialogFont, 8));
  int parts[] = {-1};  // one field across the window
  SendMessageW(status, SB_SETPARTS, 1, LPARAM(parts));

  // Registers each control under its name, so code using Driver() reaches them by name instead of
  // by handle.
  driver.SetWindow(window);
  driver.Set(kUninstallTitle, titleText);
  driver.Set(kUninstallHeaderText, headerText);
  driver.Set(kUninstallRemoveInfo, removeInfo);
  driver.Set(kUninstallName, name);
  driver.Set(kUninstallDeleteAll, deleteAll);
  driver.Set(kUninstallOk, ok);
  driver.Set(kUninstallCancel, cancel);
  driver.Set(kUninstallReady, ready);
  driver.Set(kUninstallStatus, status);
}

// Ready in place of OK and Cancel; disabled until the removal is done.
void UninstallWindow::Widgets::ShowReady() {
  ShowWindow(ok, SW_HIDE);
  ShowWindow(cancel, SW_HIDE);
  EnableWindow(ready, FALSE);
  ShowWindow(ready, SW_SHOW);
  EnableWindow(deleteAll, FALSE);
  // Makes DM_GETDEFID report Ready, so Return presses it from now on.
  defaultId = kReadyId;
  // Paints the swapped buttons now, because the removal that follows runs inside this message and
  // no painting happens until it returns.
  UpdateWindow(window);
}

LRESULT UninstallWindow::Widgets::Command(UninstallWindow& self, WORD id) {
  switch (id) {
    case kOkId: self.OnOk(); break;
    case kCancelId: self.OnCancel(); break;
    case kReadyId: self.OnReady(); break;
    case IDCANCEL: self.OnCancel(); break;  // Escape: Cancel, while it is offered
  }
  return 0;
}

LRESULT CALLBACK UninstallWindow::Widgets::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = static_cast<UninstallWindow*>(ui::SelfOf(window, message, lParam));
  // Messages that arrive before the window is linked to its object get default handling.
  if (!self || !self->w_) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_COMMAND:
      // The check box toggles itself (BS_AUTOCHECKBOX), so its clicks are left alone; every other
      // click goes to Command.
      if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) != kDeleteAllId) return Command(*self, LOWORD(wParam));
      break;
    case DM_GETDEFID:
      return MAKELRESULT(self->w_->defaultId, DC_HASDEFID);
    case WM_CLOSE:
      self->OnClose();
      return 0;
    // Example: the title spans y 10 to 25 and the icon y 8 to 40, so both get white; the removal
    // text ends at 78, beyond 48, so it keeps the default colours.
    case WM_CTLCOLORSTATIC: {
      RECT r{};
      GetWindowRect(HWND(lParam), &r);
      MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
      if (r.bottom > kHeaderHeight) break;
      SetBkColor(HDC(wParam), RGB(255, 255, 255));
      return LRESULT(WhiteBrush());
    }
    // Only the header band is painted here; the rest of the client area is left to the default
    // handling.
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      RECT header{0, 0, kWidth, kHeaderHeight};
      FillRect(dc, &header, WhiteBrush());
      EndPaint(window, &paint);
      return 0;
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

UninstallWindow::UninstallWindow(UninstallerSession& session)
    : session_(session), w_(std::make_unique<Widgets>()) {
  Build();
}

UninstallWindow::~UninstallWindow() {
  // The handle is cleared before DestroyWindow, so Widgets no longer holds it while the
  // destruction messages run.
  if (w_->window) {
    HWND window = w_->window;
    w_->window = nullptr;
    DestroyWindow(window);
  }
  // Destroyed after the window, so the picture control no longer shows it.
  if (w_->icon) DestroyIcon(w_->icon);
}

void UninstallWindow::Build() {
  const UninstallerTexts& texts = session_.Texts();
  // The leading space sets the caption slightly apart from the frame's edge.
  title_ = " " + texts[kProgName];
  w_->Build(this, texts, title_);
  // A hidden box is also unchecked, and OnOk counts a hidden box as unchecked anyway.
  if (!session_.OfferDeleteAll()) {
    SendMessageW(w_->deleteAll, BM_SETCHECK, BST_UNCHECKED, 0);
    ShowWindow(w_->deleteAll, SW_HIDE);
  }
  ShowWindow(w_->window, SW_SHOW);
  SetForegroundWindow(w_->window);
  // Focus starts on OK, the default button.
  SetFocus(w_->ok);
}

int UninstallWindow::Run() {
  // Runs in one-second slices until End sets State::Ended, then returns the code that End stored.
  while (Step(1.0)) {
  }
  return exitCode_;
}

// Handles messages as they come until the window ends or `seconds` pass.
bool UninstallWindow::Step(double seconds) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (state_ != State::Ended) {
    ui::PumpMessages(0);
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    // The state is checked again after pumping because a handler may have ended the window.
    if (state_ == State::Ended || left <= 0) break;
    // Sleeps until input arrives, for at most 50 ms at a time; with seconds 1.0, a quiet window
    // wakes about 20 times before Step returns true.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(std::min<long long>(left, 50)), QS_ALLINPUT);
  }
  return state_ != State::Ended;
}

std::string UninstallWindow::StatusText() const { return ui::TextOf(w_->status); }

ui::WindowDriver& UninstallWindow::Driver() { return w_->driver; }

bool UninstallWindow::HasIcon() const { return w_->icon != nullptr; }

void UninstallWindow::OnOk() {
  // Repeated presses are ignored; State::Removing also makes Cancel and close requests do nothing
  // while the removal runs.
  if (state_ != State::Offering) return;
  state_ = State::Removing;
  const bool deleteAll =
      IsWindowVisible(w_->deleteAll) && SendMessageW(w_->deleteAll, BM_GETCHECK, 0, 0) == BST_CHECKED;
  w_->ShowReady();
  // The installed fonts are about to go: later text resolves among the system's.
  gfx::ForgetApplicationFonts();
  // The removal runs synchronously here, inside the button's message handling; Ready stays
  // disabled until it returns.
  RemovalResult result = session_.Remove(deleteAll, *this);
  EnableWindow(w_->ready, TRUE);
  // If the program files could not be removed, the window ends at once with a failure code,
  // without waiting for Ready.
  if (!result.programFilesRemoved) return End(kExitFailed);
  // A partial removal still offers Ready, but it will exit with kExitFailed.
  incomplete_ = !result.notRemoved.empty();
  state_ = State::Done;
  SetFocus(w_->ready);
}

void UninstallWindow::OnCancel() {
  if (state_ == State::Offering) End(kExitCancelled);
}

void UninstallWindow::OnReady() {
  if (state_ != State::Done) return;
  // Runs only after the user presses Ready, following a removal that got as far as the program
  // files.
  session_.FinalCleanup();
  End(incomplete_ ? kExitFailed : kExitRemoved);
}

// A close request acts like the button that is showing and waits out a
// removal (Escape comes as the cancel command instead, and does nothing once
// Cancel is gone).
void UninstallWindow::OnClose() {
  // During State::Removing a close request does nothing.
  if (state_ == State::Offering) OnCancel();
  else if (state_ == State::Done) OnReady();
}

void UninstallWindow::End(int exitCode) {
  exitCode_ = exitCode;
  state_ = State::Ended;
  // Hiding the window is enough here: Step sees State::Ended and stops looping, and the destructor
  // destroys the window.
  ShowWindow(w_->window, SW_HIDE);
}

void UninstallWindow::Announce(const std::string& text) {
  ui::SetText(w_->status, text);
  // Repaints the status bar at once, because no messages are pumped while the removal runs.
  UpdateWindow(w_->status);
}

}  // namespace velva::uninstaller
