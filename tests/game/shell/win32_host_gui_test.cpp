// The real Win32 window: it opens with its title, menu bar and status bar,
// shows presented frames pixel for pixel, and reports what real messages sent
// to it did: mouse messages to the client area, menu choices by item id, keys
// typed through the system's input, close requests and minimising.
#include "game/shell/win32/win32_host.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "game/shell/menu.h"
#include "platform/os/windows/wide_text.h"
#include "game/shell/window_scale.h"

using namespace velva::game;

namespace {

constexpr int W = 800, H = 600;
constexpr char TITLE[] = "Velvadeck 0.15. : FreeCell";

MenuBar CollectionMenu() {
  std::vector<GameModule> games(5);
  const char* names[] = {"FreeCell", "Pyramid 13", "Pyramid HiLo", "Fast15", "Concentration"};
  for (int i = 0; i < 5; ++i) games[i].name = names[i];
  return MenuModel(games);
}

// A test picture in our pixel order 0xAABBGGRR: four quadrants of different
// colours and a one-pixel white frame, so that swapped channels, a flipped
// picture or an offset show.
std::vector<uint32_t> TestFrame() {
  std::vector<uint32_t> pixels(size_t(W) * H);
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      uint32_t c = y < H / 2 ? (x < W / 2 ? 0xFF0000E0u : 0xFF00C000u) : (x < W / 2 ? 0xFFD00000u : 0xFF40A0F0u);
      if (x == 0 || y == 0 || x == W - 1 || y == H - 1) c = 0xFFFFFFFFu;
      pixels[size_t(y) * W + x] = c;
    }
  }
  return pixels;
}

COLORREF AsColorRef(uint32_t pixel) { return pixel & 0x00FFFFFFu; }  // COLORREF is 0x00BBGGRR too

// Runs the host's frame-side calls until `done` holds or about two seconds pass.
template <typename Done>
bool Within(Win32Host& host, Done done) {
  for (int i = 0; i < 200; ++i) {
    if (done()) return true;
    host.ReadInput();
    Sleep(10);
  }
  return done();
}

HostEvent NextEvent(Win32Host& host) {
  HostEvent event;
  Within(host, [&] { return (event = host.TakeEvent()).kind != HostEventKind::None; });
  return event;
}

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

std::wstring MenuText(HMENU menu, UINT position) {
  wchar_t text[128] = {};
  GetMenuStringW(menu, position, text, 128, MF_BYPOSITION);
  return text;
}

void Press(WORD key, bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  SendInput(1, &input, sizeof input);
}

void Type(WORD key, bool ctrl) {
  if (ctrl) Press(VK_CONTROL, true);
  Press(key, true);
  Press(key, false);
  if (ctrl) Press(VK_CONTROL, false);
}

// Writes the whole window, frame and menu bar included, as a 24-bit BMP (for
// looking at it).
void SaveWindowPicture(HWND window, const char* path) {
  RECT outer{};
  GetWindowRect(window, &outer);
  const int w = outer.right - outer.left, h = outer.bottom - outer.top;
  HDC dc = GetWindowDC(window);
  HDC memory = CreateCompatibleDC(dc);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w, info.bmiHeader.biHeight = h;  // bottom row first, as BMP files keep it
  info.bmiHeader.biPlanes = 1, info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP picture = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, picture);
  BitBlt(memory, 0, 0, w, h, dc, 0, 0, SRCCOPY);
  GdiFlush();
  const DWORD rowBytes = (DWORD(w) * 3 + 3) & ~3u, imageBytes = rowBytes * DWORD(h);
  BITMAPFILEHEADER file{0x4D42, DWORD(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + imageBytes), 0,
                        0, DWORD(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER))};
  if (FILE* out = std::fopen(path, "wb")) {
    std::fwrite(&file, sizeof file, 1, out);
    std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out);
    std::fwrite(bits, 1, imageBytes, out);
    std::fclose(out);
  }
  SelectObject(memory, old);
  DeleteObject(picture);
  DeleteDC(memory);
  ReleaseDC(window, dc);
}

class Win32HostTest : public ::testing::Test {
 protected:
  void Open(Win32Host& host) {
    ASSERT_TRUE(host.OpenWindow(W, H, TITLE));
    host.AddStatusBar(500);
    ASSERT_TRUE(host.SetMenuBar(CollectionMenu()));
    SetForegroundWindow(host.Window());
    ASSERT_TRUE(Within(host, [&] { return host.ReadInput().foreground; }));
  }
};

TEST_F(Win32HostTest, WindowHasTitleMenuBarAndStatusBar) {
  Win32Host host(1);
  Open(host);
  HWND window = host.Window();
  wchar_t title[128] = {};
  GetWindowTextW(window, title, 128);
  EXPECT_EQ(velva::os::Utf8(title), TITLE);
  host.SetTitle("Velvadeck 0.15. : \xc3\x9c" "bung");  // UTF-8 in, UTF-16 at the window
  GetWindowTextW(window, title, 128);
  EXPECT_STREQ(title, L"Velvadeck 0.15. : \u00dc" L"bung");

  // The menu bar: three menus, every item with the shell's id and its shortcut.
  HMENU bar = GetMenu(window);
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(GetMenuItemCount(bar), 3);
  struct Item { int menu; int position; UINT id; const wchar_t* text; };
  const Item items[] = {
      {0, 0, MENU_NEW, L"Neu\tF2"},           {0, 1, MENU_QUIT, L"Beenden\tStrg+Q"},
      {1, 0, 100, L"FreeCell"},               {1, 4, 104, L"Concentration"},
      {2, 0, MENU_HELP, L"Hilfe\tF1"},        {2, 1, MENU_ABOUT, L"\u00dc" L"ber"},
  };
  EXPECT_EQ(MenuText(bar, 0), L"Spiel");
  EXPECT_EQ(MenuText(bar, 1), L"Spiele");
  EXPECT_EQ(MenuText(bar, 2), L"Info");
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(bar, 1)), 5);
  for (const Item& item : items) {
    HMENU popup = GetSubMenu(bar, item.menu);
    EXPECT_EQ(GetMenuItemID(popup, item.position), item.id) << velva::os::Utf8(item.text);
    EXPECT_EQ(MenuText(popup, UINT(item.position)), item.text);
  }

  // The status bar: one empty field 500 pixels wide, below the 800 x 600 surface.
  HWND status = host.StatusBar();
  ASSERT_NE(status, nullptr);
  int parts[4] = {};
  EXPECT_EQ(SendMessageW(status, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(parts)), 1);
  EXPECT_EQ(parts[0], 500);
  EXPECT_EQ(LOWORD(SendMessageW(status, SB_GETTEXTLENGTHW, 0, 0)), 0);
  const ClientArea area = host.SurfaceArea();
  EXPECT_EQ(area.x, 0);
  EXPECT_EQ(area.y, 0);
  EXPECT_EQ(area.width, W);
  EXPECT_EQ(area.height, H);
  RECT client{}, statusRect{};
  GetClientRect(window, &client);
  GetWindowRect(status, &statusRect);
  EXPECT_EQ(client.bottom, H + statusRect.bottom - statusRect.top);
}

TEST_F(Win32HostTest, PresentedFrameShowsPixelForPixel) {
  Win32Host host(1);
  Open(host);
  const std::vector<uint32_t> frame = TestFrame();
  host.Present(frame.data(), W, H);
  HDC dc = GetDC(host.Window());
  const POINT probes[] = {{0, 0}, {10, 10}, {W - 10, 10}, {10, H - 10}, {W - 10, H - 10}, {W - 1, H - 1}, {399, 299}, {400, 300}};
  for (const POINT& p : probes) {
    EXPECT_EQ(GetPixel(dc, p.x, p.y), AsColorRef(frame[size_t(p.y) * W + p.x])) << p.x << "," << p.y;
  }
  ReleaseDC(host.Window(), dc);
  // The picture comes back after the window was covered and shown again.
  InvalidateRect(host.Window(), nullptr, TRUE);
  host.ReadInput();
  dc = GetDC(host.Window());
  EXPECT_EQ(GetPixel(dc, W - 10, H - 10), AsColorRef(frame[size_t(H - 10) * W + W - 10]));
  ReleaseDC(host.Window(), dc);
  if (const char* path = std::getenv("VELVA_WIN32_SCREENSHOT")) SaveWindowPicture(host.Window(), path);
}

TEST_F(Win32HostTest, MouseMessagesGiveSurfacePointAndButtons) {
  Win32Host host(1);
  Open(host);
  HWND window = host.Window();
  PostMessageW(window, WM_MOUSEMOVE, 0, At(123, 456));
  HostInput input = host.ReadInput();
  EXPECT_TRUE(input.pointerInside);
  EXPECT_EQ(input.pointer.x, 123);
  EXPECT_EQ(input.pointer.y, 456);
  EXPECT_FALSE(input.left);

  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, At(300, 200));
  PostMessageW(window, WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, At(301, 201));
  input = host.ReadInput();
  EXPECT_TRUE(input.left);
  EXPECT_TRUE(input.right);
  EXPECT_EQ(input.pointer.x, 301);
  EXPECT_EQ(GetCapture(), window);  // a release outside still reaches the window

  // Released over the status bar, below the surface: up, but not inside.
  PostMessageW(window, WM_LBUTTONUP, MK_RBUTTON, At(300, H + 5));
  input = host.ReadInput();
  EXPECT_FALSE(input.left);
  EXPECT_TRUE(input.right);
  EXPECT_FALSE(input.pointerInside);
  PostMessageW(window, WM_RBUTTONUP, 0, At(10, 20));
  input = host.ReadInput();
  EXPECT_FALSE(input.right);
  EXPECT_TRUE(input.pointerInside);
  EXPECT_NE(GetCapture(), window);

  PostMessageW(window, WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(host.ReadInput().pointerInside);
}

TEST_F(Win32HostTest, MenuChoicesAndCloseRequestsBecomeEvents) {
  Win32Host host(1);
  Open(host);
  HWND window = host.Window();
  // Every item of the real menu, chosen by its id, reaches the shell with it.
  HMENU bar = GetMenu(window);
  std::vector<UINT> ids;
  for (int m = 0; m < GetMenuItemCount(bar); ++m) {
    HMENU popup = GetSubMenu(bar, m);
    for (int i = 0; i < GetMenuItemCount(popup); ++i) ids.push_back(GetMenuItemID(popup, i));
  }
  ASSERT_EQ(ids.size(), 9u);
  for (UINT id : ids) PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
  for (UINT id : ids) {  // one event at a time, in order
    const HostEvent event = host.TakeEvent();
    EXPECT_EQ(event.kind, HostEventKind::Menu);
    EXPECT_EQ(event.menuId, int32_t(id));
  }
  EXPECT_EQ(host.TakeEvent().kind, HostEventKind::None);

  // The close box asks; the window stays until the program ends.
  PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(NextEvent(host).kind, HostEventKind::Close);
  EXPECT_TRUE(IsWindow(window));
}

TEST_F(Win32HostTest, TypedKeysChooseItemsOrReachTheGame) {
  Win32Host host(1);
  Open(host);
  struct Case { WORD key; bool ctrl; HostEventKind kind; int32_t menuId; HostKey hostKey; };
  const Case cases[] = {
      {VK_F2, false, HostEventKind::Menu, MENU_NEW, HostKey::None},
      {VK_F1, false, HostEventKind::Menu, MENU_HELP, HostKey::None},
      {'Q', true, HostEventKind::Menu, MENU_QUIT, HostKey::None},
      {'Z', true, HostEventKind::Key, 0, HostKey::CtrlZ},
      {VK_BACK, false, HostEventKind::Key, 0, HostKey::Backspace},
  };
  for (const Case& c : cases) {
    Type(c.key, c.ctrl);
    const HostEvent event = NextEvent(host);
    EXPECT_EQ(event.kind, c.kind) << c.key;
    EXPECT_EQ(event.menuId, c.menuId) << c.key;
    EXPECT_EQ(event.key, c.hostKey) << c.key;
  }
  Type('Z', false);  // without Ctrl a plain letter: nothing
  Type('Q', false);
  host.ReadInput();
  EXPECT_EQ(host.TakeEvent().kind, HostEventKind::None);

  // Escape counts while it is held down.
  Press(VK_ESCAPE, true);
  EXPECT_TRUE(Within(host, [&] { return host.ReadInput().escape; }));
  Press(VK_ESCAPE, false);
  EXPECT_TRUE(Within(host, [&] { return !host.ReadInput().escape; }));
  EXPECT_EQ(host.TakeEvent().kind, HostEventKind::None);
}

TEST_F(Win32HostTest, FollowsForegroundAndMinimising) {
  Win32Host host(1);
  Open(host);
  EXPECT_TRUE(host.ReadInput().visible);
  HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                               nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  SetForegroundWindow(other);
  EXPECT_TRUE(Within(host, [&] { return !host.ReadInput().foreground; }));
  DestroyWindow(other);

  ShowWindow(host.Window(), SW_MINIMIZE);
  EXPECT_TRUE(Within(host, [&] { return !host.ReadInput().visible; }));
  ShowWindow(host.Window(), SW_RESTORE);
  EXPECT_TRUE(Within(host, [&] { return host.ReadInput().visible; }));
}

// Resized by the player, the table is scaled to fit with its aspect kept,
// bars beside it; pointer positions come back in surface pixels.
TEST_F(Win32HostTest, ResizedWindowScalesTheTable) {
  Win32Host host(1);
  Open(host);
  HWND window = host.Window();
  RECT outer{};
  GetWindowRect(window, &outer);
  // 1000 x 660: the table fits the height, 880 wide, with 60-pixel bars left and right.
  SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left + 200, outer.bottom - outer.top + 60,
               SWP_NOMOVE | SWP_NOZORDER);
  ClientArea area = host.SurfaceArea();
  ASSERT_EQ(area.width, 1000);
  ASSERT_EQ(area.height, 660);
  const std::vector<uint32_t> frame = TestFrame();
  host.Present(frame.data(), W, H);
  HDC dc = GetDC(window);
  EXPECT_EQ(GetPixel(dc, 30, 330), RGB(50, 115, 34));     // the bar
  EXPECT_EQ(GetPixel(dc, 100, 100), AsColorRef(frame[size_t(100) * W + 100]));    // top-left quadrant
  EXPECT_EQ(GetPixel(dc, 900, 600), AsColorRef(frame[size_t(H - 100) * W - 100]));  // bottom-right
  ReleaseDC(window, dc);

  PostMessageW(window, WM_MOUSEMOVE, 0, At(60 + 440, 330));
  HostInput input = host.ReadInput();
  EXPECT_TRUE(input.pointerInside);
  EXPECT_EQ(input.pointer.x, 400);
  EXPECT_EQ(input.pointer.y, 300);
  PostMessageW(window, WM_MOUSEMOVE, 0, At(30, 330));
  EXPECT_FALSE(host.ReadInput().pointerInside);

  // No smaller than the table itself.
  SetWindowPos(window, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
  area = host.SurfaceArea();
  EXPECT_EQ(area.width, W);
  EXPECT_EQ(area.height, H);
}

// Moved to a monitor of another resolution, the window takes the size the
// system suggests and the table is scaled into it.
TEST_F(Win32HostTest, NewMonitorResolutionResizesTheWindow) {
  Win32Host host(1);
  Open(host);
  HWND window = host.Window();
  RECT outer{};
  GetWindowRect(window, &outer);
  RECT suggested{outer.left, outer.top, outer.left + (outer.right - outer.left) * 5 / 4,
                 outer.top + (outer.bottom - outer.top) * 5 / 4};
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(120, 120), reinterpret_cast<LPARAM>(&suggested));
  RECT now{};
  GetWindowRect(window, &now);
  EXPECT_EQ(now.right - now.left, suggested.right - suggested.left);
  EXPECT_EQ(now.bottom - now.top, suggested.bottom - suggested.top);
  EXPECT_GT(host.SurfaceArea().width, W);
}

// --scale: the window opens larger, as far as the work area allows.
TEST_F(Win32HostTest, OpensAtTheRequestedScaleInsideTheWorkArea) {
  Win32Host host(1.5);
  Open(host);
  const double scale = host.StartScale();
  RecordProperty("scale", std::to_string(scale));
  EXPECT_GE(scale, 1.0);
  EXPECT_LE(scale, 1.5);
  const ClientArea area = host.SurfaceArea();
  EXPECT_EQ(area.width, Scaled(W, scale));
  EXPECT_EQ(area.height, Scaled(H, scale));
  RECT outer{}, work{};
  GetWindowRect(host.Window(), &outer);
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_GE(outer.left, work.left);
  EXPECT_GE(outer.top, work.top);
  EXPECT_LE(outer.right, work.right);
  EXPECT_LE(outer.bottom, work.bottom);
  PostMessageW(host.Window(), WM_MOUSEMOVE, 0, At(Scaled(400, scale), Scaled(300, scale)));
  const HostInput input = host.ReadInput();
  EXPECT_EQ(input.pointer.x, 400);
  EXPECT_EQ(input.pointer.y, 300);
}

// The program's manifest (linked into this test too) asks the system to let
// it follow each monitor's resolution itself instead of stretching it. Wine
// treats every program as aware, so what is checked is what the loader reads.
TEST(Win32Manifest, ProgramDeclaresPerMonitorDpiAwareness) {
  HMODULE program = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(program, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // the process manifest
  ASSERT_NE(found, nullptr);
  const auto* text = static_cast<const char*>(LockResource(LoadResource(program, found)));
  ASSERT_NE(text, nullptr);
  const std::string manifest(text, SizeofResource(program, found));
  EXPECT_NE(manifest.find(">PerMonitorV2, PerMonitor</dpiAwareness>"), std::string::npos);
  EXPECT_NE(manifest.find(">true/pm</dpiAware>"), std::string::npos);  // systems before PerMonitorV2
  EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
}

TEST_F(Win32HostTest, WaitingEndsWhenAMessageArrives) {
  Win32Host host(1);
  Open(host);
  HWND window = host.Window();
  std::thread later([window] {
    Sleep(100);
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(MENU_NEW, 0), 0);
  });
  const auto start = std::chrono::steady_clock::now();
  host.WaitForInput(60000);
  const auto waited = std::chrono::steady_clock::now() - start;
  later.join();
  EXPECT_LT(waited, std::chrono::seconds(30));  // not the full minute
  EXPECT_EQ(host.TakeEvent().menuId, MENU_NEW);
}

// The message box is the system's, with its one "OK" button: read it and press it.
TEST_F(Win32HostTest, MessageBoxShowsTextAndClosesWithOk) {
  Win32Host host(1);
  Open(host);
  std::wstring seen, button;
  std::thread reader([&] {
    HWND box = nullptr;
    for (int i = 0; i < 500 && !box; ++i, Sleep(10)) box = FindWindowW(L"#32770", L"Fehler");
    if (!box) return;
    wchar_t text[256] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 256);  // the message's static text
    seen = text;
    GetDlgItemTextW(box, IDOK, text, 256);
    button = text;
    PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  });
  host.ShowMessage("Fehler", "No Sprite, Man! \xc3\xa4", MessageIcon::Error);
  reader.join();
  EXPECT_EQ(seen, L"No Sprite, Man! \u00e4");
  EXPECT_EQ(button, L"OK");
}

}  // namespace
