// The real window: an FLTK window with a native menu bar, the surface and a
// status bar. The window opens at the factor the player or the desktop asks
// for and can be resized; the 800 x 600 surface is scaled to fit it with its
// aspect kept, and pointer positions are mapped back to surface pixels.
// The menus show each shortcut at their right in German key names; the keys
// themselves are read by the surface. The window's class is "velvadeck".
// Frames are shown at most ~60 times a second; the time between them, and
// every frame left out at rest, is spent waiting for window events.
#pragma once

#include <chrono>
#include <deque>
#include <memory>

#include "game/shell/game_host.h"

class Fl_Box;
class Fl_Menu_Bar;
struct Fl_Menu_Item;
class Fl_Window;

namespace velva::game {

class FltkSurface;
class GameWindow;

class FltkHost : public GameHost {
 public:
  // `scale`: the starting factor (1..4) from the command line; 0 follows the
  // desktop (GDK_SCALE, QT_SCALE_FACTOR, Xft.dpi). Either way the window is
  // kept inside the screen's work area.
  explicit FltkHost(double scale = 0);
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
  void WaitForInput(int32_t maxMs) override;
  int64_t ClockMs() override;
  LocalTime Now() override;

  // For the window's own callbacks and GUI tests.
  void QueueEvent(HostEvent event) { events_.push_back(event); }
  Fl_Window* Window() const;
  Fl_Menu_Bar* MenuBarWidget() const { return menu_; }
  // The factor the window opened at and the surface widget (x, y, w, h in
  // window pixels; the picture lies centred inside it).
  double StartScale() const { return scale_; }
  void SurfaceArea(int& x, int& y, int& width, int& height) const;

  // Places the bars and the surface in a window of this client size.
  void LayOut(int width, int height);
  // X window events the host follows: whether the window is mapped and whether
  // other windows cover it entirely.
  void SetMapped(bool mapped) { mapped_ = mapped; }
  void SetObscured(bool obscured) { obscured_ = obscured; }

 private:
  void WaitForNextFrame();
  double OpeningScale(int32_t width, int32_t height) const;
  void FollowVisibility();
  // A menu text kept for as long as the menu shows it.
  const char* Text(std::string text);
  Fl_Menu_Item MenuEntry(const MenuItem& item);

  GameWindow* window_ = nullptr;  // owns the widgets below
  Fl_Menu_Bar* menu_ = nullptr;
  FltkSurface* surface_ = nullptr;
  Fl_Box* statusBar_ = nullptr;
  Fl_Box* statusField_ = nullptr;
  int32_t statusFieldWidth_ = 0;
  double requestedScale_ = 0;
  double scale_ = 1;           // the factor the window opened at; the bars keep it
  bool mapped_ = false;
  bool obscured_ = false;
  bool followingVisibility_ = false;
  std::deque<HostEvent> events_;
  std::deque<std::string> menuTexts_;  // the menu's labels (FLTK keeps only pointers)
  std::chrono::steady_clock::time_point nextFrame_;
};

}  // namespace velva::game
