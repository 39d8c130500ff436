/*
 * Runs the game in an FLTK window: a menu bar on top, a drawing surface for finished frames and an
 * optional status bar below it, each at a fixed height. The close callback and the menu callbacks
 * turn FLTK events into HostEvents in a queue that TakeEvent drains one at a time. The surface
 * widget records the pointer, the buttons and Escape into a HostInput that ReadInput copies.
 * OpenWindow must come first: until it has made window_ and surface_, the other window calls do
 * nothing or return empty or false. Present hands the pixel pointer to the surface, draws at once,
 * then paces the loop to about 60 frames a second while handling window events.
 */
#include "fltk_host.h"

// Before the FLTK headers: X11 defines a macro named None.
#include "game/crash/crash_guard.h"
#include "platform/ui/message_box.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <ctime>

namespace velva::game {

namespace {

// The window's total height is these two plus the surface height; the surface starts MENU_HEIGHT
// pixels down and the status bar sits right under it.
constexpr int MENU_HEIGHT = 25;
constexpr int STATUS_HEIGHT = 22;
constexpr auto FRAME_PERIOD = std::chrono::microseconds(16667);  // ~60 frames a second

// FLTK reads '/' as a submenu separator and '&' as a shortcut mark.
std::string MenuLabel(const std::string& text) {
  std::string out;
  // Each slash or backslash gets a backslash before it and each '&' is doubled, so "Save/Load"
  // becomes "Save\/Load" and "A&B" becomes "A&&B", and both show literally.
  for (char c : text) {
    if (c == '/' || c == '\\') out += '\\';
    if (c == '&') out += '&';
    out += c;
  }
  return out;
}

}  // namespace

// The drawing surface: shows the last presented frame and tracks the pointer,
// the mouse buttons and Escape.
class FltkSurface : public Fl_Widget {
 public:
  FltkSurface(int x, int y, int w, int h) : Fl_Widget(x, y, w, h) {}

  // Points into the caller's buffer, which draw reads on every redraw until Present gives a new
  // pointer.
  const uint32_t* pixels = nullptr;  // 0xAABBGGRR, w() x h(); not owned
  HostInput input;

  void draw() override {
    // Before the first Present the surface is filled black.
    if (!pixels) {
      fl_rectf(x(), y(), w(), h(), FL_BLACK);
      return;
    }
    // Four bytes per pixel with a row stride of w() * 4; FLTK takes the first three bytes of each
    // pixel in memory order as red, green and blue, which matches 0xAABBGGRR on a little-endian
    // machine.
    fl_draw_image(reinterpret_cast<const uchar*>(pixels), x(), y(), w(), h(), 4, w() * 4);
  }

  int handle(int event) override {
    switch (event) {
      // Gaining or losing focus clears Escape, so a key released while another window had focus
      // does not stay held.
      case FL_FOCUS: case FL_UNFOCUS:
        input.escape = false;
        return 1;
      case FL_KEYDOWN: case FL_KEYUP:
        // Only Escape is taken here; other keys return 0 so FLTK can pass them on.
        if (Fl::event_key() != FL_Escape) return 0;
        input.escape = event == FL_KEYDOWN;
        return 1;
      case FL_PUSH:
        // A click gives the surface keyboard focus so that later Escape presses reach it.
        take_focus();
        SetButton(true);
        Track();
        return 1;
      case FL_RELEASE:
        SetButton(false);
        Track();
        return 1;
      case FL_ENTER: case FL_MOVE: case FL_DRAG:
        Track();
        return 1;
      case FL_LEAVE:
        // Leaving only clears pointerInside; the last position stays in input.pointer.
        input.pointerInside = false;
        return 1;
    }
    return Fl_Widget::handle(event);
  }

 private:
  // Only the button of the current event changes; the middle and any other buttons are ignored.
  void SetButton(bool down) {
    if (Fl::event_button() == FL_LEFT_MOUSE) input.left = down;
    if (Fl::event_button() == FL_RIGHT_MOUSE) input.right = down;
  }
  void Track() {
    // Event coordinates are relative to the window, so the surface's offset is subtracted: a click
    // at window y 25 is surface row 0.
    input.pointer = {Fl::event_x() - x(), Fl::event_y() - y()};
    input.pointerInside = input.pointer.x >= 0 && input.pointer.y >= 0 &&
                          input.pointer.x < w() && input.pointer.y < h();
  }
};

FltkHost::FltkHost() : nextFrame_(std::chrono::steady_clock::now()) {}

// The crash handler's window pointer is cleared before the window is deleted, so it never refers
// to a destroyed window; deleting the window also deletes the widgets it holds.
FltkHost::~FltkHost() {
  SetCrashMainWindow(nullptr);
  delete window_;
}

bool FltkHost::OpenWindow(int32_t width, int32_t height, const std::string& title) {
  // Without a display the call fails before any FLTK window is made.
  if (!ui::DisplayAvailable()) return false;
  Fl::visual(FL_RGB);
  const int total = MENU_HEIGHT + height + STATUS_HEIGHT;
  // Centred on the screen using the full height, menu bar and status bar included.
  window_ = new Fl_Window((Fl::w() - width) / 2, (Fl::h() - total) / 2, width, total);
  window_->copy_label(title.c_str());
  // A lambda without captures so it can serve as an FLTK callback; the host arrives through the
  // user-data pointer.
  window_->callback([](Fl_Widget*, void* self) {
    // Escape reaches the window as a close request in FLTK; here it is a key.
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
    static_cast<FltkHost*>(self)->QueueEvent({HostEventKind::Close, 0});
  }, this);
  // Created between the window's construction and end(), so it becomes a child of the window.
  surface_ = new FltkSurface(0, MENU_HEIGHT, width, height);
  window_->end();
  window_->size_range(width, total, width, total);  // fixed size: no maximise
  window_->show();
  surface_->take_focus();
  SetCrashMainWindow(window_);
  // Reports whether the window is actually shown, not only created.
  return window_->shown();
}

void FltkHost::AddStatusBar(int32_t fieldWidth) {
  if (!window_) return;
  // The bar sits right under the surface, in the height that OpenWindow reserved for it.
  const int top = MENU_HEIGHT + surface_->h();
  // begin() reopens the window so the new boxes become its children.
  window_->begin();
  auto* bar = new Fl_Box(FL_FLAT_BOX, 0, top, window_->w(), STATUS_HEIGHT, nullptr);
  bar->color(FL_BACKGROUND_COLOR);
  // The sunken field is inset two pixels from the bar's edges and carries no label.
  new Fl_Box(FL_THIN_DOWN_BOX, 2, top + 2, fieldWidth, STATUS_HEIGHT - 4, nullptr);
  window_->end();
}

bool FltkHost::SetMenuBar(const MenuBar& bar) {
  if (!window_) return false;
  // The menu bar widget is made once; later calls only clear it and fill it again.
  if (!menu_) {
    window_->begin();
    menu_ = new Fl_Menu_Bar(0, 0, window_->w(), MENU_HEIGHT);
    window_->end();
  }
  menu_->clear();
  for (const Menu& menu : bar) {
    for (const MenuItem& item : menu.items) {
      // Title and label are escaped separately, so the single '/' between them is the only submenu
      // separator.
      const std::string path = MenuLabel(menu.title) + "/" + MenuLabel(item.label);
      // The item id travels as the callback's pointer argument and is turned back into an int32_t
      // when the item is chosen.
      menu_->add(path.c_str(), 0, [](Fl_Widget* w, void* id) {
        auto* host = static_cast<FltkHost*>(w->user_data());
        host->QueueEvent({HostEventKind::Menu, static_cast<int32_t>(reinterpret_cast<intptr_t>(id))});
      }, reinterpret_cast<void*>(static_cast<intptr_t>(item.id)));
    }
  }
  // The item callbacks find the host through the menu bar's user data, set here once all items
  // have been added.
  menu_->user_data(this);
  return true;
}

HostEvent FltkHost::TakeEvent() {
  // With no queued event a default HostEvent of kind None comes back, so callers can poll without
  // waiting.
  if (events_.empty()) return {};
  const HostEvent event = events_.front();
  events_.pop_front();
  return event;
}

HostInput FltkHost::ReadInput() {
  if (!surface_) return {};
  // Copies the surface's recorded state; foreground is worked out afresh on each call from FLTK's
  // focus widget.
  HostInput input = surface_->input;
  const Fl_Widget* focus = Fl::focus();
  input.foreground = focus && focus->top_window() == window_;
  return input;
}

void FltkHost::ShowPointer() {
  if (window_) window_->cursor(FL_CURSOR_DEFAULT);
}

// Width and height are ignored: the surface keeps the size given to OpenWindow.
void FltkHost::Present(const uint32_t* pixels, int32_t, int32_t) {
  if (!surface_) return;
  surface_->pixels = pixels;
  // Marks the whole surface for redraw, and flush draws it now, before the pacing wait.
  surface_->damage(FL_DAMAGE_ALL);
  Fl::flush();
  WaitForNextFrame();
}

void FltkHost::WaitForNextFrame() {
  using clock = std::chrono::steady_clock;
  // The deadline moves one period past the previous deadline, not past now, so small overruns are
  // absorbed: with deadlines at 16.667 and 33.333 ms, a frame finishing at 20 ms waits only until
  // 33.333 ms.
  nextFrame_ += FRAME_PERIOD;
  auto now = clock::now();
  // When the deadline is more than a period behind, the schedule restarts from now, so after a
  // long stall frames are not shown back to back.
  if (nextFrame_ < now - FRAME_PERIOD) nextFrame_ = now;  // fell behind: do not race to catch up
  // Pending events are handled once even when no wait follows.
  Fl::check();
  while ((now = clock::now()) < nextFrame_) {
    // Fl::wait takes seconds as a double and can return early on an event, so the loop checks the
    // clock again until the deadline has passed.
    Fl::wait(std::chrono::duration<double>(nextFrame_ - now).count());
  }
}

void FltkHost::SetTitle(const std::string& title) {
  if (window_) window_->copy_label(title.c_str());
}

void FltkHost::ShowMessage(const std::string& title, const std::string& text, MessageIcon icon) {
  ui::ShowMessageBox(title, text, icon == MessageIcon::Error ? ui::BoxIcon::Error
                                                           : ui::BoxIcon::Information);
}

// Counts from the steady clock's own epoch, so the value suits intervals, not calendar time.
int64_t FltkHost::ClockMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

LocalTime FltkHost::Now() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  // localtime_r fills the caller's struct; tm counts years from 1900 and months from 0, hence the
  // corrections below, and millisecond stays 0.
  localtime_r(&now, &tm);
  LocalTime t;
  t.year = tm.tm_year + 1900, t.month = tm.tm_mon + 1, t.day = tm.tm_mday;
  t.hour = tm.tm_hour, t.minute = tm.tm_min, t.second = tm.tm_sec;
  t.weekDay = tm.tm_wday;
  return t;
}

}  // namespace velva::game
