// The real window: an FLTK window with a native menu bar, the 800 x 600
// surface and a status bar. Frames are shown at most ~60 times a second; the
// time between them is spent waiting for window events, not spinning.
#pragma once

#include <chrono>
#include <deque>
#include <memory>

#include "game/shell/game_host.h"

class Fl_Window;
class Fl_Menu_Bar;

namespace velva::game {

class FltkSurface;

class FltkHost : public GameHost {
 public:
  FltkHost();
  ~FltkHost() override;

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
  int64_t ClockMs() override;
  LocalTime Now() override;

  // For the window's own callbacks and GUI tests.
  void QueueEvent(HostEvent event) { events_.push_back(event); }
  Fl_Window* Window() const { return window_; }
  Fl_Menu_Bar* MenuBarWidget() const { return menu_; }

 private:
  void WaitForNextFrame();

  Fl_Window* window_ = nullptr;  // owns the widgets below
  Fl_Menu_Bar* menu_ = nullptr;
  FltkSurface* surface_ = nullptr;
  std::deque<HostEvent> events_;
  std::chrono::steady_clock::time_point nextFrame_;
};

}  // namespace velva::game
