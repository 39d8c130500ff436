// What the shell needs from the world around it: one window with a menu bar,
// input, a place to show finished frames, message boxes and the clocks. The
// real window (FltkHost) and the scripted one (HeadlessHost) implement it, and
// the frame loop runs unchanged on both.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/model/definitions.h"

namespace velva::game {

// Local calendar time; weekDay 0 = Sunday.
struct LocalTime {
  int32_t year = 0, month = 0, day = 0;
  int32_t hour = 0, minute = 0, second = 0;
  int32_t weekDay = 0;
  int32_t millisecond = 0;  // 0..999 into the second
};

// Keys the program acts on as a press (Escape is read as held down instead).
enum class HostKey { None, F1, F2, CtrlQ, CtrlZ, Backspace };

enum class HostEventKind { None, Close, Menu, Key };

// One window event: a close request of the main window, a menu choice or a
// key press that no menu shortcut took.
struct HostEvent {
  HostEventKind kind = HostEventKind::None;
  int32_t menuId = 0;             // for Menu
  HostKey key = HostKey::None;    // for Key
};

// The input as it is now.
struct HostInput {
  Point pointer;              // client coordinates = surface pixels
  bool pointerInside = false; // the pointer lies over the 800 x 600 surface
  bool left = false, right = false;
  bool escape = false;        // Escape held down
  bool foreground = false;    // the window has the keyboard focus
  bool visible = true;        // some of the surface can be seen (not minimised, not covered)
};

struct MenuItem {
  std::string label;
  int32_t id = 0;
  HostKey shortcut = HostKey::None;  // shown beside the label; pressing it chooses the item
};

struct Menu {
  std::string title;
  std::vector<MenuItem> items;
};

using MenuBar = std::vector<Menu>;

enum class MessageIcon { Error, Information };

class GameHost {
 public:
  virtual ~GameHost() = default;

  // Prepares keyboard reading; false when no keyboard state can be had.
  virtual bool InitKeyboard() = 0;
  // Opens the window with a client area of width x height, centred, not
  // resizable; false when it cannot be opened.
  virtual bool OpenWindow(int32_t width, int32_t height, const std::string& title) = 0;
  // A status bar with one field of the given width in pixels (never any text).
  virtual void AddStatusBar(int32_t fieldWidth) = 0;
  // Replaces the menu bar; false when no menu bar can be made.
  virtual bool SetMenuBar(const MenuBar& bar) = 0;
  // The next pending window event without waiting; kind None when there is none.
  virtual HostEvent TakeEvent() = 0;
  virtual HostInput ReadInput() = 0;
  // Makes the system pointer visible over the window.
  virtual void ShowPointer() = 0;
  // Shows a finished width x height frame of 0xAABBGGRR pixels (row-major,
  // stride = width), paced to the display (at most ~60 frames per second).
  virtual void Present(const uint32_t* pixels, int32_t width, int32_t height) = 0;
  virtual void SetTitle(const std::string& title) = 0;
  // A modal message box (returns when it is dismissed).
  virtual void ShowMessage(const std::string& title, const std::string& text, MessageIcon icon) = 0;
  // Nothing on the surface would change: wait until window input arrives or
  // at most `maxMs` milliseconds have passed, without using the processor.
  virtual void WaitForInput(int32_t maxMs) = 0;
  // Milliseconds of a steady clock.
  virtual int64_t ClockMs() = 0;
  virtual LocalTime Now() = 0;
};

}  // namespace velva::game
