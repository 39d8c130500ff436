// The real window on Windows: a top-level window with a Win32 menu bar, the
// surface in its client area and a status bar below it. The window opens at
// the factor the player (--scale) or the monitor's resolution asks for and
// can be resized; the 800 x 600 surface is scaled to fit it with its aspect
// kept, and pointer positions are mapped back to surface pixels. Messages are
// taken without waiting; frames are paced to the display, and at rest the
// host sleeps until a message arrives.
//
// The header leaves <windows.h> out (its macros, RGB and DrawText among them,
// would meet the renderer's names in whoever includes it); the handles are
// the system's own types, declared ahead.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "game/shell/game_host.h"

struct HWND__;
struct HACCEL__;
struct HDC__;
struct tagMINMAXINFO;

namespace velva::game {

class FramePacer;

// A part of the client area in client pixels.
struct ClientArea {
  int32_t x = 0, y = 0, width = 0, height = 0;
};

class Win32Host : public GameHost {
 public:
  // `scale`: the starting factor (1..4) from the command line; 0 follows the
  // monitor's resolution. Either way the window is kept inside the work area.
  explicit Win32Host(double scale = 0);
  ~Win32Host() override;
  Win32Host(const Win32Host&) = delete;
  Win32Host& operator=(const Win32Host&) = delete;

  bool InitKeyboard() override { return true; }
  bool OpenWindow(int32_t width, int32_t height, const std::string& title) override;
  void AddStatusBar(int32_t fieldWidth) override;
  bool SetMenuBar(const MenuBar& bar) override;
  HostEvent TakeEvent() override;
  HostInput ReadInput() override;
  void ShowPointer() override;
  void Present(const uint32_t* pixels, int32_t width, int32_t height) override;
  void SetTitle(const std::string& title) override;
  void ShowMessage(const std::string& title, const std::string& text, MessageIcon icon) override;
  void WaitForInput(int32_t maxMs) override;
  int64_t ClockMs() override;
  LocalTime Now() override;

  // For the crash dialog's owner and GUI tests.
  HWND__* Window() const { return window_; }
  HWND__* StatusBar() const { return statusBar_; }
  double StartScale() const { return scale_; }
  // The part of the client area the surface is shown in (above the status bar).
  ClientArea SurfaceArea() const;

  // Called by the window procedure (LRESULT, UINT, WPARAM, LPARAM).
  intptr_t Handle(unsigned message, uintptr_t wParam, intptr_t lParam);

 private:
  void Pump();
  void Paint(HDC__* dc);
  void PaintScaled(HDC__* dc, const ClientArea& area);
  void Track(intptr_t clientPoint);
  void SetButton(bool left, bool down);
  void FitWindowToClient(int clientWidth, int clientHeight);
  double OpeningScale(int32_t width, int32_t height) const;
  void MinimumSize(tagMINMAXINFO& info) const;
  void Resized();

  HWND__* window_ = nullptr;
  HWND__* statusBar_ = nullptr;
  HACCEL__* shortcuts_ = nullptr;
  int32_t statusFieldWidth_ = 0;
  double requestedScale_ = 0;
  double scale_ = 1;
  int32_t frameWidth_ = 0, frameHeight_ = 0;
  std::vector<uint32_t> frame_;   // the last presented frame
  std::vector<uint32_t> scaled_;  // it scaled to the surface area
  bool scaledStale_ = true;
  HostInput input_;
  bool tracking_ = false;         // leaving the client area is reported
  std::deque<HostEvent> events_;
  std::unique_ptr<FramePacer> pacer_;
};

}  // namespace velva::game
