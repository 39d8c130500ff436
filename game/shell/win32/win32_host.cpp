// Before <windows.h>: it defines a macro named RGB.
#include "platform/gfx/scale.h"

#include "game/shell/win32/win32_host.h"

#include <windows.h>
#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <chrono>

#include "game/crash/crash_guard.h"
#include "game/shell/win32/frame_pacer.h"
#include "platform/os/windows/wide_text.h"
#include "game/shell/win32/win32_menu.h"
#include "game/shell/window_scale.h"

namespace velva::game {

namespace {

constexpr wchar_t WINDOW_CLASS[] = L"VelvadeckWindow";
// Used both to create the window and to measure its frame in OpeningScale, so the two sizes agree.
constexpr DWORD WINDOW_STYLE = WS_OVERLAPPEDWINDOW;
// The status bar's height before it exists (it takes the system's own).
constexpr int STATUS_HEIGHT_GUESS = 22;
// The bars beside the scaled table: the darkest green of its background.
constexpr gfx::Color BAR_COLOUR = (gfx::RGB)(50, 115, 34);  // named in brackets: not the macro

// Our pixels are 0xAABBGGRR: red in the low byte. The masks say so, and the
// system takes the rows as they are.
struct FrameHeader {
  // The three masks must follow the header directly in memory, as BITMAPINFO expects with
  // BI_BITFIELDS; ShowPixels hands this struct over cast to BITMAPINFO.
  BITMAPINFOHEADER header;
  DWORD masks[3];
};

FrameHeader HeaderFor(int width, int height) {
  FrameHeader info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = width;
  info.header.biHeight = -height;  // top row first
  info.header.biPlanes = 1;
  info.header.biBitCount = 32;
  info.header.biCompression = BI_BITFIELDS;
  // With these masks byte 0 of each pixel is red, byte 1 green and byte 2 blue; the top byte is
  // ignored.
  info.masks[0] = 0x000000FF;
  info.masks[1] = 0x0000FF00;
  info.masks[2] = 0x00FF0000;
  return info;
}

// Copies width x height pixels one to one to the area's top-left corner, with no scaling, so
// `pixels` must hold at least width * height values; it serves both the unscaled frame and the
// cached scaled copy.
void ShowPixels(HDC dc, const ClientArea& area, const uint32_t* pixels, int width, int height) {
  const FrameHeader info = HeaderFor(width, height);
  SetDIBitsToDevice(dc, area.x, area.y, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0,
                    0, static_cast<UINT>(height), pixels, reinterpret_cast<const BITMAPINFO*>(&info),
                    DIB_RGB_COLORS);
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

RECT AsRect(const ClientArea& area) {
  return {area.x, area.y, area.x + area.width, area.y + area.height};
}

void FillBlack(HDC dc, const ClientArea& area) {
  const RECT r = AsRect(area);
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

// Routes each message of the window to its Win32Host. WM_NCCREATE, the first message, carries the
// `this` that OpenWindow passed to CreateWindowExW, and it is kept in the window's user data.
LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* host = reinterpret_cast<Win32Host*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // window_ is set only after CreateWindowExW returns, so the messages sent during creation go to
  // DefWindowProcW.
  if (host && host->Window() == window) return host->Handle(message, wParam, lParam);
  return DefWindowProcW(window, message, wParam, lParam);
}

bool RegisterWindowClass() {
  // The static runs the lambda only once per process; its result, failure included, is returned by
  // every later call.
  static const bool registered = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    // The program's icon (resource 1) at the sizes the title bar, Alt+Tab and
    // the task bar ask for.
    windowClass.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                        GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = WINDOW_CLASS;
    return RegisterClassExW(&windowClass) != 0;
  }();
  return registered;
}

RECT WorkArea() {
  // Kept as the work area when the system call does not fill in the rectangle.
  RECT work{0, 0, 800, 600};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

// The resolution of the desktop the window opens on, in dots per inch.
double DesktopDpi() {
  HDC screen = GetDC(nullptr);
  // 96, the base resolution, when no device context for the screen is available.
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi;
}

}  // namespace

// The pacer calls back into Pump while it waits, so messages are still handled during frame
// pacing; it holds `this` and is destroyed with the host.
Win32Host::Win32Host(double scale)
    : requestedScale_(scale), pacer_(std::make_unique<FramePacer>([this] { Pump(); })) {}

Win32Host::~Win32Host() {
  if (window_) {
    // The crash dialog must not be owned by a window that is about to go away.
    SetCrashMainWindow(MainWindowHandle::NoWindow);
    // With the user data cleared, the messages DestroyWindow sends go to DefWindowProcW instead of
    // to a host being destroyed.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);  // takes the menu and the status bar with it
  }
  if (shortcuts_) DestroyAcceleratorTable(shortcuts_);
}

// Combines the command line and the desktop resolution into one factor, then lowers it until the
// window fits the work area. The frame is measured for WINDOW_STYLE with a menu, and the guessed
// status bar height is added to it, so both bars count as fixed frame rather than growing with the
// factor.
double Win32Host::OpeningScale(int32_t width, int32_t height) const {
  ScaleRequests requests;
  requests.commandLine = requestedScale_;
  requests.xftDpi = DesktopDpi();
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, WINDOW_STYLE, TRUE, 0);
  const WindowChrome chrome{0, Width(frame), Height(frame) + STATUS_HEIGHT_GUESS};
  const RECT work = WorkArea();
  return FitScaleToWorkArea(RequestedScale(requests), width, height, chrome, Width(work), Height(work));
}

bool Win32Host::OpenWindow(int32_t width, int32_t height, const std::string& title) {
  // Registers the bar controls, the status bar's class among them, so that AddStatusBar can create
  // one later.
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  if (!RegisterWindowClass()) return false;
  // MinimumSize and Track read these; each Present replaces them with that frame's size.
  frameWidth_ = width, frameHeight_ = height;
  scale_ = OpeningScale(width, height);
  // The scaled size is given as the outer size, so the client area starts smaller by the frame and
  // menu; FitWindowToClient below brings the client area up to w x h. `this` becomes the creation
  // parameter WindowProcedure stores.
  window_ = CreateWindowExW(0, WINDOW_CLASS, os::Wide(title).c_str(), WINDOW_STYLE, CW_USEDEFAULT,
                            CW_USEDEFAULT, Scaled(width, scale_), Scaled(height, scale_), nullptr,
                            nullptr, GetModuleHandleW(nullptr), this);
  if (!window_) return false;
  SetCrashMainWindow(MainWindowHandleOf(window_));  // the error dialog stays above it
  const RECT work = WorkArea();
  const int w = Scaled(width, scale_), h = Scaled(height, scale_);
  // Centres the outer window on the work area. Example: work area 1920 x 1040 at the origin and
  // factor 1.5, so w = 1200 and h = 900: left 360, top 70.
  SetWindowPos(window_, nullptr, work.left + (Width(work) - w) / 2, work.top + (Height(work) - h) / 2, 0,
               0, SWP_NOSIZE | SWP_NOZORDER);
  FitWindowToClient(w, h);
  ShowWindow(window_, SW_SHOWNORMAL);
  SetForegroundWindow(window_);
  UpdateWindow(window_);
  // The monitor is known only once the window is placed; moves and resolution changes call this
  // again from Handle.
  pacer_->FollowMonitorOf(window_);
  return true;
}

// Sizes the window so that its client area is this large, growing or
// shrinking about its centre and staying below the work area's top.
void Win32Host::FitWindowToClient(int clientWidth, int clientHeight) {
  RECT client{}, outer{};
  GetClientRect(window_, &client);
  GetWindowRect(window_, &outer);
  // Example: wanted 1200 x 900, client now 1184 x 841, so dw = 16 and dh = 59; the window moves 8
  // left and 29 up (integer halves), but its top never goes above the work area's top.
  const int dw = clientWidth - Width(client), dh = clientHeight - Height(client);
  // Already the right size: no move, so no extra WM_SIZE.
  if (dw == 0 && dh == 0) return;
  const RECT work = WorkArea();
  const int left = outer.left - dw / 2, top = std::max<int>(work.top, outer.top - dh / 2);
  SetWindowPos(window_, nullptr, left, top, Width(outer) + dw, Height(outer) + dh, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Host::AddStatusBar(int32_t fieldWidth) {
  // A second call, or a call before OpenWindow, does nothing.
  if (!window_ || statusBar_) return;
  // Measured before the bar exists, so this is the whole client area the surface now fills.
  const ClientArea area = SurfaceArea();
  statusBar_ = CreateWindowExW(0, STATUSCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0,
                               0, 0, window_, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!statusBar_) return;
  // The right edge of the single part, in client pixels, grows with the opening factor.
  statusFieldWidth_ = Scaled(fieldWidth, scale_);
  int parts[1] = {statusFieldWidth_};
  SendMessageW(statusBar_, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(parts));
  RECT bar{};
  GetWindowRect(statusBar_, &bar);
  // Grows the window by the bar's height, so the surface area above the bar keeps the size it had.
  FitWindowToClient(area.width, area.height + Height(bar));
  Resized();
}

bool Win32Host::SetMenuBar(const MenuBar& bar) {
  if (!window_) return false;
  HMENU menu = CreateMenuBar(bar);
  if (!menu) return false;
  RECT client{};
  // Read before SetMenu, because adding a menu bar takes its height from the client area;
  // FitWindowToClient afterwards restores this size.
  GetClientRect(window_, &client);
  HMENU old = GetMenu(window_);
  // On failure the new menu is destroyed and the old one stays; the old one is destroyed only once
  // the window holds the new one.
  if (!SetMenu(window_, menu)) {
    DestroyMenu(menu);
    return false;
  }
  if (old) DestroyMenu(old);
  if (shortcuts_) DestroyAcceleratorTable(shortcuts_);
  // nullptr when no item has a shortcut; Pump then skips accelerator translation.
  shortcuts_ = CreateShortcutTable(bar);
  FitWindowToClient(Width(client), Height(client));  // the menu bar takes no room from the table
  return true;
}

ClientArea Win32Host::SurfaceArea() const {
  if (!window_) return {};
  RECT client{};
  GetClientRect(window_, &client);
  ClientArea area{0, 0, Width(client), Height(client)};
  // A hidden status bar takes no room.
  if (statusBar_ && IsWindowVisible(statusBar_)) {
    RECT bar{};
    GetWindowRect(statusBar_, &bar);
    // Clamped, so a window shorter than the bar gives an empty area, which Paint skips.
    area.height = std::max(0, area.height - Height(bar));
  }
  return area;
}

void Win32Host::Resized() {
  // A status control places itself along its parent's bottom edge when it receives WM_SIZE.
  if (statusBar_) SendMessageW(statusBar_, WM_SIZE, 0, 0);
  // The cached scaled frame no longer matches the area and is rebuilt at the next paint; FALSE
  // leaves the background unerased, since the paint covers it.
  scaledStale_ = true;
  InvalidateRect(window_, nullptr, FALSE);
}

void Win32Host::MinimumSize(MINMAXINFO& info) const {
  // With no frame size yet, the system's own minimum stays.
  if (frameWidth_ <= 0) return;
  RECT outer{};
  GetWindowRect(window_, &outer);
  const ClientArea area = SurfaceArea();
  // No smaller than the table itself with the bars and frame around it.
  info.ptMinTrackSize.x = frameWidth_ + Width(outer) - area.width;
  // Width(outer) - area.width is everything around the surface: frame, menu and status bar.
  // Example: outer 1216 x 1000, area 1200 x 900, surface 800 x 600: minimum 816 x 700.
  info.ptMinTrackSize.y = frameHeight_ + Height(outer) - area.height;
}

intptr_t Win32Host::Handle(unsigned message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    case WM_CLOSE:
      events_.push_back({HostEventKind::Close, 0});
      return 0;
    case WM_COMMAND:
      // Menus and accelerators send lParam 0, while controls send their own handle and are ignored
      // here; the low word of wParam is the item's id.
      if (lParam == 0) events_.push_back({HostEventKind::Menu, LOWORD(wParam)});  // menu or shortcut
      return 0;
    case WM_KEYDOWN:
      // Keys in the shortcut table are normally turned into WM_COMMAND by Pump before they are
      // dispatched; keys KeyOfPress does not know go on to DefWindowProcW.
      if (const HostKey key = KeyOfPress(wParam, GetKeyState(VK_CONTROL) < 0); key != HostKey::None) {
        events_.push_back({HostEventKind::Key, 0, key});
        return 0;
      }
      break;
    case WM_MOUSEMOVE:
      Track(lParam);
      return 0;
    case WM_MOUSELEAVE:
      // The system sends one WM_MOUSELEAVE per TrackMouseEvent request; clearing tracking_ lets
      // the next move ask again.
      tracking_ = false;
      input_.pointerInside = false;
      return 0;
    case WM_LBUTTONDOWN: case WM_LBUTTONUP:
      SetButton(true, message == WM_LBUTTONDOWN);
      Track(lParam);
      return 0;
    case WM_RBUTTONDOWN: case WM_RBUTTONUP:
      SetButton(false, message == WM_RBUTTONDOWN);
      Track(lParam);
      return 0;
    case WM_SIZE:
      Resized();
      return 0;
    case WM_GETMINMAXINFO:
      MinimumSize(*reinterpret_cast<MINMAXINFO*>(lParam));
      return 0;
    case WM_DPICHANGED: {
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      // lParam points to the rectangle the system proposes for the new resolution; applying it
      // keeps the window's size in step with the monitor's DPI.
      SetWindowPos(window_, nullptr, suggested->left, suggested->top, Width(*suggested), Height(*suggested),
                   SWP_NOZORDER | SWP_NOACTIVATE);
      pacer_->FollowMonitorOf(window_);
      return 0;
    }
    // After a move or a change of display mode the window may be on a monitor with another refresh
    // rate; the message still goes on to DefWindowProcW.
    case WM_EXITSIZEMOVE: case WM_DISPLAYCHANGE:
      pacer_->FollowMonitorOf(window_);
      break;
    case WM_ERASEBKGND:
      return 1;  // every pixel of the surface area is painted
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window_, &paint);
      Paint(dc);
      EndPaint(window_, &paint);
      return 0;
    }
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

void Win32Host::Track(intptr_t clientPoint) {
  if (!tracking_) {
    // Asks for one WM_MOUSELEAVE; if the request fails, tracking_ stays false and the next move
    // asks again.
    TRACKMOUSEEVENT leave{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window_, 0};
    tracking_ = TrackMouseEvent(&leave) != FALSE;
  }
  const ClientArea area = SurfaceArea();
  const int x = GET_X_LPARAM(clientPoint) - area.x, y = GET_Y_LPARAM(clientPoint) - area.y;
  // When the area is unscaled, client and surface pixels coincide, so the raw position is stored
  // even beyond the edges; when it is scaled, the pointer keeps its last surface position while
  // over the bars or outside.
  const bool unscaled = area.width == frameWidth_ && area.height == frameHeight_;
  if (unscaled) input_.pointer = {x, y};  // kept outside too, as on the other systems
  Point at;
  input_.pointerInside = SurfacePointAt(x, y, area.width, area.height, frameWidth_, frameHeight_, at);
  if (input_.pointerInside) input_.pointer = at;
}

// A button pressed over the window keeps its messages until it is released,
// wherever the pointer is then.
void Win32Host::SetButton(bool left, bool down) {
  (left ? input_.left : input_.right) = down;
  if (down) {
    // Capture starts on either button and is released only when both are up, so letting go of one
    // of two held buttons keeps it.
    SetCapture(window_);
  } else if (!input_.left && !input_.right && GetCapture() == window_) {
    ReleaseCapture();
  }
}

void Win32Host::Pump() {
  MSG message;
  // Drains every queued message without waiting. FramePacer calls this while it waits, so events_
  // and input_ can change during Present.
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    // WM_QUIT has no window to be dispatched to; it becomes a Close event and the loop goes on
    // draining.
    if (message.message == WM_QUIT) {
      events_.push_back({HostEventKind::Close, 0});
      continue;
    }
    // Only messages of the main window are matched against the shortcuts; a matched key press is
    // consumed here and comes back as WM_COMMAND.
    if (shortcuts_ && message.hwnd == window_ && TranslateAcceleratorW(window_, shortcuts_, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

HostEvent Win32Host::TakeEvent() {
  Pump();
  // Pumping first brings in messages queued since the last call; an empty queue gives a default
  // HostEvent.
  if (events_.empty()) return {};
  const HostEvent event = events_.front();
  events_.pop_front();
  return event;
}

HostInput Win32Host::ReadInput() {
  if (!window_) return {};
  Pump();
  HostInput input = input_;
  input.foreground = GetForegroundWindow() == window_;
  // GetKeyState reflects the keyboard as of the last message the thread read, which Pump has just
  // brought up to date; a negative value means the key is held. Escape counts only while the
  // window is in front.
  input.escape = input.foreground && GetKeyState(VK_ESCAPE) < 0;
  RECT visible{};
  HDC dc = GetDC(window_);
  // A NULLREGION clip box means no pixel of the window can be seen, for example when other windows
  // cover it completely.
  const bool covered = dc && GetClipBox(dc, &visible) == NULLREGION;
  if (dc) ReleaseDC(window_, dc);
  input.visible = IsWindowVisible(window_) && !IsIconic(window_) && !covered;
  return input;
}

void Win32Host::ShowPointer() { SetCursor(LoadCursorW(nullptr, IDC_ARROW)); }

void Win32Host::Paint(HDC dc) {
  const ClientArea area = SurfaceArea();
  // A minimized window, or one with no room above the status bar, has nothing to paint.
  if (area.width <= 0 || area.height <= 0) return;
  if (frame_.empty()) {
    FillBlack(dc, area);
  } else if (area.width == frameWidth_ && area.height == frameHeight_) {
    ShowPixels(dc, area, frame_.data(), frameWidth_, frameHeight_);
  } else {
    PaintScaled(dc, area);
  }
}

// Once per presented frame (or new size): the frame scaled to the area.
void Win32Host::PaintScaled(HDC dc, const ClientArea& area) {
  const int w = area.width, h = area.height;
  // Rebuilt only after a new frame or resize, or when the area's pixel count no longer matches the
  // cache; other repaints reuse it.
  if (scaledStale_ || scaled_.size() != size_t(w) * size_t(h)) {
    scaled_.resize(size_t(w) * size_t(h));
    if (!gfx::ScaleToFit(frame_.data(), frameWidth_, frameHeight_, scaled_.data(), w, h, BAR_COLOUR)) {
      // The empty cache shows black below, and since its size no longer matches the area, scaling
      // is tried again at the next paint.
      scaled_.clear();
    }
    scaledStale_ = false;
  }
  if (scaled_.empty()) {
    FillBlack(dc, area);
    return;
  }
  ShowPixels(dc, area, scaled_.data(), w, h);
}

void Win32Host::Present(const uint32_t* pixels, int32_t width, int32_t height) {
  if (!window_ || !pixels || width <= 0 || height <= 0) return;
  // The host keeps its own copy, so the caller's buffer may change after the call; this frame's
  // size also becomes the surface size Track and MinimumSize use.
  frame_.assign(pixels, pixels + size_t(width) * size_t(height));
  frameWidth_ = width, frameHeight_ = height;
  scaledStale_ = true;
  // Painted at once through the window's DC instead of waiting for WM_PAINT, and GdiFlush sends
  // the batched drawing before the wait. A minimized window is not painted but is still paced, so
  // the caller's loop keeps the frame rate.
  if (!IsIconic(window_)) {
    HDC dc = GetDC(window_);
    Paint(dc);
    ReleaseDC(window_, dc);
    GdiFlush();
  }
  pacer_->WaitForNextFrame();
}

void Win32Host::WaitForInput(int32_t maxMs) {
  Pump();
  if (!events_.empty()) return;
  // Sleeps until input is posted to the thread's queue or maxMs passes, at least 1 ms (zero or
  // negative becomes 1); MWMO_INPUTAVAILABLE also wakes for input already queued but not yet
  // removed. The second Pump handles whatever woke it.
  MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(std::max(maxMs, 1)), QS_ALLINPUT,
                              MWMO_INPUTAVAILABLE);
  Pump();
}

void Win32Host::SetTitle(const std::string& title) {
  if (window_) SetWindowTextW(window_, os::Wide(title).c_str());
}

void Win32Host::ShowMessage(const std::string& title, const std::string& text, MessageIcon icon) {
  // Any icon other than Error shows the information icon.
  const UINT style = MB_OK | (icon == MessageIcon::Error ? MB_ICONERROR : MB_ICONINFORMATION);
  MessageBoxW(window_, os::Wide(text).c_str(), os::Wide(title).c_str(), style);
}

int64_t Win32Host::ClockMs() {
  using namespace std::chrono;
  // The steady clock does not jump with the wall clock; its epoch is arbitrary, so only
  // differences between values mean anything.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

LocalTime Win32Host::Now() {
  SYSTEMTIME local{};
  GetLocalTime(&local);
  LocalTime t;
  t.year = local.wYear, t.month = local.wMonth, t.day = local.wDay;
  t.hour = local.wHour, t.minute = local.wMinute, t.second = local.wSecond;
  t.weekDay = local.wDayOfWeek;  // 0 = Sunday, as ours
  t.millisecond = local.wMilliseconds;
  return t;
}

}  // namespace velva::game
