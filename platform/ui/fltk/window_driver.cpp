/*
 * Lets tests read an FLTK window and its registered widgets in toolkit-free terms. Set keeps a map
 * from the program's ids to widgets plus the order of registration, which Controls returns.
 * Control reads one widget's readable label, screen rectangle, visibility, enablement, focus,
 * check state and whether its label fits. ProcessEvents flushes pending X requests and runs the
 * event loop.
 */
#include "platform/ui/fltk/window_driver.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <algorithm>

#include "platform/ui/fltk/label_fit.h"

namespace velva::ui {

// "a&&b@@c&d" reads as "a&b@cd".
std::string ReadableLabel(const char* label) {
  std::string out;
  if (!label) return out;
  for (const char* p = label; *p; ++p) {
    // A doubled mark keeps one copy, and the extra p++ skips the second.
    if ((*p == '@' || *p == '&') && p[1] == *p) {
      out += *p++;
    } else if (*p != '&') {
      out += *p;
    }
  }
  return out;
}

void FltkWindowDriver::Set(int id, Fl_Widget* widget) {
  if (widget) {
    // An id registered again keeps its first place in the order.
    if (!widgets_.count(id)) order_.push_back(id);
    widgets_[id] = widget;
  } else {
    widgets_.erase(id);
    order_.erase(std::remove(order_.begin(), order_.end(), id), order_.end());
  }
}

Fl_Widget* FltkWindowDriver::Widget(int id) const {
  auto it = widgets_.find(id);
  return it == widgets_.end() ? nullptr : it->second;
}

std::string FltkWindowDriver::Title() const {
  return window_ && window_->label() ? window_->label() : "";
}

ScreenRect FltkWindowDriver::Frame() const {
  if (!window_) return {};
  return {window_->x_root(), window_->y_root(), window_->w(), window_->h()};
}

bool FltkWindowDriver::Shown() const { return window_ && window_->shown() && window_->visible(); }

// 0 until the window is shown, since only then does an X window exist.
uintptr_t FltkWindowDriver::NativeWindow() const {
  return window_ && window_->shown() ? uintptr_t(fl_xid(window_)) : 0;
}

std::vector<int> FltkWindowDriver::Controls() const { return order_; }

std::optional<ControlState> FltkWindowDriver::Control(int id) const {
  Fl_Widget* w = Widget(id);
  if (!w) return std::nullopt;
  ControlState s;
  s.label = ReadableLabel(w->label());
  int dx = 0, dy = 0;
  Fl_Window* top = w->top_window_offset(dx, dy);
  // The offset inside the top window plus that window's place on the root gives screen
  // coordinates.
  s.rect = {dx + (top ? top->x_root() : 0), dy + (top ? top->y_root() : 0), w->w(), w->h()};
  s.visible = w->visible_r();
  s.enabled = w->active_r();
  s.focused = Fl::focus() == w;
  // Only toggle and radio buttons have a nonzero type, so a plain push button never reports
  // checked.
  if (auto* b = dynamic_cast<Fl_Button*>(w)) s.checked = b->type() != 0 && b->value() != 0;
  // A missing or empty label counts as fitting without measuring.
  s.labelFits = !w->label() || !*w->label() || LabelFits(*w);
  return s;
}

void FltkWindowDriver::ProcessEvents(double seconds) {
  // XSync makes the server handle every request sent so far, so Fl::check sees the events they
  // cause.
  if (fl_display) XSync(fl_display, False);
  Fl::check();
  if (seconds > 0) Fl::wait(seconds);
}

void FltkWindowDriver::Dismiss() {
  if (window_) window_->hide();
}

}  // namespace velva::ui
