#include "game/shell/fltk/fltk_host.h"

// Before the FLTK headers: X11 defines a macro named None.
#include "game/crash/crash_guard.h"
#include "game/shell/menu.h"
#include "game/shell/window_scale.h"
#include "platform/gfx/scale.h"
#include "platform/os/desktop_scale.h"
#include "platform/os/local_time.h"
#include "platform/ui/desktop_dpi.h"
#include "platform/ui/display.h"
#include "platform/ui/message_box.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

namespace velva::game {

namespace {

constexpr int MENU_HEIGHT = 25;
constexpr int STATUS_HEIGHT = 22;
constexpr int MENU_TEXT_SIZE = 14;  // FLTK's normal size: the menu at factor 1
constexpr auto FRAME_PERIOD = std::chrono::microseconds(16667);  // ~60 frames a second
// Room the window manager's frame takes around the window (an estimate: it is
// not known before the window is shown).
constexpr WindowChrome CHROME{MENU_HEIGHT + STATUS_HEIGHT, 8, 40};
// The bars beside the scaled table: the darkest green of its background.
constexpr gfx::Color BAR_COLOUR = gfx::RGB(50, 115, 34);

// The window class that ties the window to the game's desktop entry.
constexpr const char* WINDOW_CLASS = "velvadeck";

// Menu items with a shortcut carry "label\tshortcut" and this label type:
// the label at the left, the key's name at the right of the menu, a gap
// between (FLTK's own shortcut column sits right against long labels).
const Fl_Labeltype SHORTCUT_LABEL = FL_FREE_LABELTYPE;
constexpr char SHORTCUT_SEPARATOR = '\t';

struct LabelParts {
  std::string text, shortcut;
};

LabelParts SplitLabel(const char* value) {
  const std::string label = value ? value : "";
  const size_t tab = label.find(SHORTCUT_SEPARATOR);
  if (tab == std::string::npos) return {label, ""};
  return {label.substr(0, tab), label.substr(tab + 1)};
}

// Room between the label and its shortcut, and right of the shortcut.
int ShortcutGap(const Fl_Label* label) { return 2 * label->size; }
int ShortcutMargin(const Fl_Label* label) { return label->size / 2; }

void DrawShortcutLabel(const Fl_Label* label, int x, int y, int w, int h, Fl_Align align) {
  const LabelParts parts = SplitLabel(label->value);
  fl_font(label->font, label->size);
  fl_color(static_cast<Fl_Color>(label->color));
  fl_draw(parts.text.c_str(), x, y, w, h, align);
  fl_draw(parts.shortcut.c_str(), x, y, w - ShortcutMargin(label), h, FL_ALIGN_RIGHT);
}

void MeasureShortcutLabel(const Fl_Label* label, int& w, int& h) {
  const LabelParts parts = SplitLabel(label->value);
  fl_font(label->font, label->size);
  int textH = 0;
  w = 0;
  fl_measure(parts.text.c_str(), w, textH);
  w += ShortcutGap(label) + static_cast<int>(fl_width(parts.shortcut.c_str())) + ShortcutMargin(label);
  h = std::max(textH, fl_height());
}

// '&' marks an underlined letter and '@' a symbol in FLTK labels.
std::string MenuText(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&' || c == '@') out += c;
    out += c;
  }
  return out;
}

// The key of this key press that the game acts on (menu shortcuts included:
// the menu shows them but the surface takes them).
HostKey PressedKey() {
  const int key = Fl::event_key();
  const bool ctrl = Fl::event_state(FL_CTRL) != 0;
  if (key == FL_BackSpace) return HostKey::Backspace;
  if (key == FL_F + 1) return HostKey::F1;
  if (key == FL_F + 2) return HostKey::F2;
  if (ctrl && key == 'z') return HostKey::CtrlZ;
  if (ctrl && key == 'q') return HostKey::CtrlQ;
  return HostKey{};
}

// One entry of an FLTK menu array; all fields zero gives the end of a (sub)menu.
Fl_Menu_Item Entry(const char* text = nullptr, int flags = 0, void* id = nullptr,
                   Fl_Callback* callback = nullptr, Fl_Labeltype type = FL_NORMAL_LABEL) {
  Fl_Menu_Item item{};
  item.text = text;
  item.flags = flags;
  item.user_data_ = id;
  item.callback_ = callback;
  item.labeltype_ = static_cast<uchar>(type);
  return item;
}

void ChooseMenuItem(Fl_Widget* menu, void* id) {
  auto* host = static_cast<FltkHost*>(menu->user_data());
  host->QueueEvent({HostEventKind::Menu, static_cast<int32_t>(reinterpret_cast<intptr_t>(id))});
}

// Follows the X events FLTK does not report: the window mapped or unmapped
// (minimised) and covered by other windows. Lets FLTK go on with each event.
int FollowWindowEvent(void* event, void* data) {
  auto* host = static_cast<FltkHost*>(data);
  const XEvent& e = *static_cast<const XEvent*>(event);
  Fl_Window* window = host->Window();
  if (!window || !window->shown()) return 0;
  const ::Window xid = fl_xid(window);
  if (e.type == MapNotify && e.xmap.window == xid) host->SetMapped(true);
  if (e.type == UnmapNotify && e.xunmap.window == xid) host->SetMapped(false);
  if (e.type == VisibilityNotify && e.xvisibility.window == xid) {
    host->SetObscured(e.xvisibility.state == VisibilityFullyObscured);
  }
  return 0;
}

}  // namespace

// The top-level window: lays out its bars and the surface when resized.
class GameWindow : public Fl_Window {
 public:
  GameWindow(FltkHost& host, int x, int y, int w, int h) : Fl_Window(x, y, w, h), host_(host) {}
  void resize(int x, int y, int w, int h) override {
    Fl_Window::resize(x, y, w, h);
    host_.LayOut(w, h);
  }

 private:
  FltkHost& host_;
};

// The drawing surface: shows the last presented frame, scaled to its own size
// when that is not the frame's, and tracks the pointer, the mouse buttons and
// the keys (Escape held down; Backspace and Ctrl+Z as presses).
class FltkSurface : public Fl_Widget {
 public:
  FltkSurface(FltkHost& host, int x, int y, int w, int h, int frameWidth, int frameHeight)
      : Fl_Widget(x, y, w, h), host_(host), frameWidth_(frameWidth), frameHeight_(frameHeight) {}

  HostInput input;

  // A new frame (frameWidth x frameHeight, 0xAABBGGRR, not owned; valid until the next).
  void Show(const uint32_t* pixels) {
    pixels_ = pixels;
    scaledStale_ = true;
    damage(FL_DAMAGE_ALL);
  }

  void draw() override {
    if (!pixels_) {
      fl_rectf(x(), y(), w(), h(), FL_BLACK);
      return;
    }
    if (Unscaled()) {
      fl_draw_image(reinterpret_cast<const uchar*>(pixels_), x(), y(), w(), h(), 4, w() * 4);
      return;
    }
    if (scaledStale_ || scaledWidth_ != w() || scaledHeight_ != h()) Rescale();
    if (scaled_.empty()) {
      fl_rectf(x(), y(), w(), h(), FL_BLACK);
      return;
    }
    fl_draw_image(reinterpret_cast<const uchar*>(scaled_.data()), x(), y(), w(), h(), 4, w() * 4);
  }

  int handle(int event) override {
    switch (event) {
      case FL_FOCUS: case FL_UNFOCUS:
        input.escape = false;
        return 1;
      case FL_KEYDOWN: case FL_KEYUP:
        return Key(event);
      case FL_SHORTCUT:  // a key press while the surface is not focused
        return QueueKey();
      case FL_PUSH:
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
        input.pointerInside = false;
        return 1;
    }
    return Fl_Widget::handle(event);
  }

 private:
  bool Unscaled() const { return w() == frameWidth_ && h() == frameHeight_; }

  // Once per presented frame (or new size): the frame scaled to the widget.
  void Rescale() {
    scaled_.resize(size_t(w()) * size_t(h()));
    if (!gfx::ScaleToFit(pixels_, frameWidth_, frameHeight_, scaled_.data(), w(), h(), BAR_COLOUR)) {
      scaled_.clear();
    }
    scaledWidth_ = w(), scaledHeight_ = h();
    scaledStale_ = false;
  }

  int Key(int event) {
    if (Fl::event_key() == FL_Escape) {
      input.escape = event == FL_KEYDOWN;
      return 1;
    }
    return event == FL_KEYDOWN ? QueueKey() : 0;
  }

  // Other keys go on to FLTK.
  int QueueKey() {
    const HostKey key = PressedKey();
    if (key == HostKey{}) return 0;
    host_.QueueEvent({HostEventKind::Key, 0, key});
    return 1;
  }

  void SetButton(bool down) {
    if (Fl::event_button() == FL_LEFT_MOUSE) input.left = down;
    if (Fl::event_button() == FL_RIGHT_MOUSE) input.right = down;
  }

  // The pointer in surface pixels; over the bars beside a scaled table it is
  // outside the surface.
  void Track() {
    const int localX = Fl::event_x() - x(), localY = Fl::event_y() - y();
    if (Unscaled()) input.pointer = {localX, localY};  // kept outside too, as ever
    Point at;
    input.pointerInside = SurfacePointAt(localX, localY, w(), h(), frameWidth_, frameHeight_, at);
    if (input.pointerInside) input.pointer = at;
  }

  FltkHost& host_;
  const int frameWidth_, frameHeight_;
  const uint32_t* pixels_ = nullptr;
  std::vector<gfx::Pixel> scaled_;
  int scaledWidth_ = 0, scaledHeight_ = 0;
  bool scaledStale_ = true;
};

FltkHost::FltkHost(double scale)
    : requestedScale_(scale), nextFrame_(std::chrono::steady_clock::now()) {}

FltkHost::~FltkHost() {
  SetCrashMainWindow(MainWindowHandle::NoWindow);
  if (followingVisibility_) Fl::remove_system_handler(FollowWindowEvent);
  delete window_;
}

Fl_Window* FltkHost::Window() const { return window_; }

double FltkHost::OpeningScale(int32_t width, int32_t height) const {
  ScaleRequests requests;
  requests.commandLine = requestedScale_;
  const os::DesktopScaleVariables variables = os::ReadDesktopScaleVariables();
  requests.gdkScale = variables.gdkScale;
  requests.qtScaleFactor = variables.qtScaleFactor;
  requests.xftDpi = ui::XftDpi();
  int workX = 0, workY = 0, workWidth = 0, workHeight = 0;
  Fl::screen_work_area(workX, workY, workWidth, workHeight);
  return FitScaleToWorkArea(RequestedScale(requests), width, height, CHROME, workWidth, workHeight);
}

bool FltkHost::OpenWindow(int32_t width, int32_t height, const std::string& title) {
  if (!ui::DisplayAvailable()) return false;
  Fl::visual(FL_RGB);
  ui::SetWindowClass(WINDOW_CLASS);  // the game's message boxes and dialogs too
  scale_ = OpeningScale(width, height);
  const int bars = Scaled(MENU_HEIGHT, scale_) + Scaled(STATUS_HEIGHT, scale_);
  const int w = Scaled(width, scale_), total = Scaled(height, scale_) + bars;
  int workX = 0, workY = 0, workWidth = 0, workHeight = 0;
  Fl::screen_work_area(workX, workY, workWidth, workHeight);
  window_ = new GameWindow(*this, workX + (workWidth - w) / 2, workY + (workHeight - total) / 2, w,
                           total);
  window_->copy_label(title.c_str());
  window_->callback([](Fl_Widget*, void* self) {
    // Escape reaches the window as a close request in FLTK; here it is a key.
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
    static_cast<FltkHost*>(self)->QueueEvent({HostEventKind::Close, 0});
  }, this);
  surface_ = new FltkSurface(*this, 0, Scaled(MENU_HEIGHT, scale_), w, Scaled(height, scale_), width,
                             height);
  window_->end();
  window_->size_range(width, height + bars);  // no smaller than the table itself; no largest size
  Fl::add_system_handler(FollowWindowEvent, this);
  followingVisibility_ = true;
  window_->show();
  FollowVisibility();
  surface_->take_focus();
  SetCrashMainWindow(MainWindowHandleOf(window_));
  return window_->shown();
}

// X reports covering windows only to those that ask for it.
void FltkHost::FollowVisibility() {
  if (!window_->shown()) return;
  mapped_ = true;  // show() maps it; an unmap (minimising) is followed from here on
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(fl_display, fl_xid(window_), &attributes)) {
    XSelectInput(fl_display, fl_xid(window_), attributes.your_event_mask | VisibilityChangeMask);
  }
}

void FltkHost::LayOut(int width, int height) {
  const int menuHeight = Scaled(MENU_HEIGHT, scale_), statusHeight = Scaled(STATUS_HEIGHT, scale_);
  if (menu_) menu_->resize(0, 0, width, menuHeight);
  if (surface_) surface_->resize(0, menuHeight, width, std::max(1, height - menuHeight - statusHeight));
  const int top = height - statusHeight;
  if (statusBar_) statusBar_->resize(0, top, width, statusHeight);
  if (statusField_) statusField_->resize(2, top + 2, statusFieldWidth_, statusHeight - 4);
}

void FltkHost::SurfaceArea(int& x, int& y, int& width, int& height) const {
  x = surface_ ? surface_->x() : 0, y = surface_ ? surface_->y() : 0;
  width = surface_ ? surface_->w() : 0, height = surface_ ? surface_->h() : 0;
}

void FltkHost::AddStatusBar(int32_t fieldWidth) {
  if (!window_) return;
  const int statusHeight = Scaled(STATUS_HEIGHT, scale_);
  const int top = surface_->y() + surface_->h();
  statusFieldWidth_ = Scaled(fieldWidth, scale_);
  window_->begin();
  statusBar_ = new Fl_Box(FL_FLAT_BOX, 0, top, window_->w(), statusHeight, nullptr);
  statusBar_->color(FL_BACKGROUND_COLOR);
  statusField_ = new Fl_Box(FL_THIN_DOWN_BOX, 2, top + 2, statusFieldWidth_, statusHeight - 4, nullptr);
  window_->end();
}

bool FltkHost::SetMenuBar(const MenuBar& bar) {
  if (!window_) return false;
  if (!menu_) {
    Fl::set_labeltype(SHORTCUT_LABEL, DrawShortcutLabel, MeasureShortcutLabel);
    window_->begin();
    menu_ = new Fl_Menu_Bar(0, 0, window_->w(), Scaled(MENU_HEIGHT, scale_));
    if (scale_ != 1) menu_->textsize(Scaled(MENU_TEXT_SIZE, scale_));
    window_->end();
  }
  menu_->clear();  // the old items point into the old texts
  menuTexts_.clear();
  std::vector<Fl_Menu_Item> items;
  for (const Menu& menu : bar) {
    items.push_back(Entry(Text(MenuText(menu.title)), FL_SUBMENU));
    for (const MenuItem& item : menu.items) items.push_back(MenuEntry(item));
    items.push_back(Entry());
  }
  items.push_back(Entry());
  menu_->copy(items.data());  // copies the items, not their texts
  menu_->user_data(this);
  return true;
}

const char* FltkHost::Text(std::string text) {
  menuTexts_.push_back(std::move(text));
  return menuTexts_.back().c_str();
}

Fl_Menu_Item FltkHost::MenuEntry(const MenuItem& item) {
  void* id = reinterpret_cast<void*>(static_cast<intptr_t>(item.id));
  const std::string shortcut = ShortcutLabel(item.shortcut);
  if (shortcut.empty()) return Entry(Text(MenuText(item.label)), 0, id, ChooseMenuItem);
  const std::string label = MenuText(item.label) + SHORTCUT_SEPARATOR + MenuText(shortcut);
  return Entry(Text(label), 0, id, ChooseMenuItem, SHORTCUT_LABEL);
}

HostEvent FltkHost::TakeEvent() {
  if (events_.empty()) return {};
  const HostEvent event = events_.front();
  events_.pop_front();
  return event;
}

HostInput FltkHost::ReadInput() {
  if (!surface_) return {};
  HostInput input = surface_->input;
  const Fl_Widget* focus = Fl::focus();
  input.foreground = focus && focus->top_window() == window_;
  input.visible = mapped_ && !obscured_;
  return input;
}

void FltkHost::ShowPointer() {
  if (window_) window_->cursor(FL_CURSOR_DEFAULT);
}

void FltkHost::Present(const uint32_t* pixels, int32_t, int32_t) {
  if (!surface_) return;
  surface_->Show(pixels);
  Fl::flush();
  WaitForNextFrame();
}

void FltkHost::WaitForNextFrame() {
  using clock = std::chrono::steady_clock;
  nextFrame_ += FRAME_PERIOD;
  auto now = clock::now();
  if (nextFrame_ < now - FRAME_PERIOD) nextFrame_ = now;  // fell behind: do not race to catch up
  Fl::check();
  while ((now = clock::now()) < nextFrame_) {
    Fl::wait(std::chrono::duration<double>(nextFrame_ - now).count());
  }
}

void FltkHost::WaitForInput(int32_t maxMs) {
  Fl::wait(std::max(maxMs, 1) / 1000.0);  // returns early on any window event
}

void FltkHost::SetTitle(const std::string& title) {
  if (window_) window_->copy_label(title.c_str());
}

void FltkHost::ShowMessage(const std::string& title, const std::string& text, MessageIcon icon) {
  ui::ShowMessageBox(title, text, icon == MessageIcon::Error ? ui::BoxIcon::Error
                                                           : ui::BoxIcon::Information);
}

int64_t FltkHost::ClockMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

LocalTime FltkHost::Now() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  os::LocalCalendarTime local;
  os::LocalTimeOf(seconds, local);
  LocalTime t;
  t.year = static_cast<int32_t>(local.year), t.month = local.month, t.day = local.day;
  t.hour = local.hour, t.minute = local.minute, t.second = local.second;
  t.weekDay = local.weekDay;
  const auto intoSecond = duration_cast<milliseconds>(now - system_clock::from_time_t(seconds));
  t.millisecond = static_cast<int32_t>(std::clamp<int64_t>(intoSecond.count(), 0, 999));
  return t;
}

}  // namespace velva::game
