/*
 * Builds the wizard's FLTK window once, with every page's widgets at fixed positions and each
 * registered under its control number, and then lets the WizardModel decide what is shown. Button
 * and field callbacks run a model action through On, and every action is followed by Sync, which
 * copies the model's offered and enabled state, texts, check marks, log lines and progress onto
 * the widgets. Show installs an event dispatch that can drop input, and after the first drawing
 * the licence and readme viewers are filled from the files whose summaries the constructor read.
 * Flush redraws and drains queued input while the installation works, and the test helpers read
 * back viewer scroll state, log lines and a pixel snapshot.
 */
#include "installer/wizard/wizard_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Progress.H>
#include <FL/Fl_Round_Button.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <filesystem>
#include <functional>
#include <map>
#include <system_error>

#include "installer/wizard/requester_windows.h"
#include "platform/gfx/color.h"
#include "installer/wizard/fltk/rich_text_view.h"
#include "installer/wizard/fltk/wizard_fonts.h"
#include "installer/wizard/fltk/wizard_pictures.h"
#include "platform/ui/fltk/dialog_button.h"
#include "platform/ui/fltk/label_fit.h"
#include "platform/ui/fltk/window_driver.h"
#include "platform/ui/fltk/window_hints.h"
#include "platform/ui/message_box.h"
#include "setup_common/folders.h"

namespace velva::installer {

namespace {

// The labelled widgets without a number of the layout, numbered for tests.
constexpr int kFirstUnnumbered = 1000;

// Returns nullptr for an id that is not in the map; most callers below use the result without a
// check, so the id must be one the constructor registered.
Fl_Widget* Find(const std::map<int, Fl_Widget*>& byId, int id) {
  auto it = byId.find(id);
  return it == byId.end() ? nullptr : it->second;
}


using namespace control;

// The window's fixed size, used for centring it on the screen and as the area Snapshot reads.
constexpr int kWidth = 480, kHeight = 335;
const Fl_Color kLinkColour = fl_rgb_color(0, 64, 128);

// While set, input events are taken from the queue and dropped.
bool discardInput = false;

// Installed as FLTK's event dispatch by Show. While discardInput is set, user input and close
// requests return 1 as if handled, so they are consumed without reaching any widget; every other
// event goes through Fl::handle_ as usual.
int DispatchUnlessDiscarding(int event, Fl_Window* window) {
  if (discardInput) {
    switch (event) {
      case FL_PUSH: case FL_RELEASE: case FL_DRAG: case FL_MOUSEWHEEL: case FL_KEYDOWN:
      case FL_KEYUP: case FL_SHORTCUT: case FL_PASTE: case FL_DND_ENTER: case FL_DND_DRAG:
      case FL_DND_RELEASE: case FL_CLOSE:
        return 1;
      default:
        break;
    }
  }
  return Fl::handle_(event, window);
}

// A text field that reports losing the keyboard focus.
class FieldInput : public Fl_Input {
 public:
  FieldInput(int x, int y, int w, int h) : Fl_Input(x, y, w, h) {}
  std::function<void()> lostFocus;
  int handle(int event) override {
    int used = Fl_Input::handle(event);
    // lostFocus runs after Fl_Input has handled the unfocus, so the field's value is final when
    // the model hears of it.
    if (event == FL_UNFOCUS && lostFocus) lostFocus();
    return used;
  }
};

// Return that the focused control did not use presses the page's default
// button and nothing else (it reaches the window as the focus's last parent,
// before the panels under the pointer could take it to move the focus on);
// Escape presses Cancel while the page offers it and does nothing else (the
// toolkit would close the window). After its first drawing the window asks
// for the work that can wait (`afterFirstDraw`).
class WizardFrame : public Fl_Double_Window {
 public:
  WizardFrame(int w, int h) : Fl_Double_Window(w, h) {}
  int handle(int event) override {
    if ((event == FL_KEYBOARD || event == FL_SHORTCUT) && ui::IsReturnKey(Fl::event_key())) {
      ui::PressDefaultButton(*this);
      return 1;
    }
    if (event == FL_SHORTCUT && Fl::event_key() == FL_Escape) {
      if (cancel && cancel->visible() && cancel->active()) cancel->do_callback();
      return 1;
    }
    return Fl_Double_Window::handle(event);
  }
  Fl_Widget* cancel = nullptr;
  // The zero-delay timeout runs the deferred work on a later pass of the event loop rather than
  // inside drawing; clearing the pointer means it is scheduled only once.
  void draw() override {
    Fl_Double_Window::draw();
    if (afterFirstDraw) Fl::add_timeout(0.0, afterFirstDraw, afterFirstDrawData);
    afterFirstDraw = nullptr;
  }
  Fl_Timeout_Handler afterFirstDraw = nullptr;
  void* afterFirstDrawData = nullptr;
};

void FillViewersSoon(void* window);

// The title starts with a space; for example titel "Tool" and version "2.1" give " Tool 2.1", and
// an empty version gives " Tool".
std::string WindowTitle(const SetupSettings& s) {
  return " " + s.titel + (s.version.empty() ? "" : " " + s.version);
}

}  // namespace

// Everything the window needs. settings and texts are held by reference, so they must outlive the
// WizardWindow; the widgets in byId belong to the FLTK window and its groups, which delete their
// children.
struct WizardWindow::Widgets {
  Widgets(const SetupSettings& s, const InstallerTexts& t, const std::string& folder)
      : settings(s), texts(t), setupFolder(folder) {}
  const SetupSettings& settings;
  const InstallerTexts& texts;
  std::string setupFolder;
  std::unique_ptr<WizardModel> model;
  std::unique_ptr<WizardFrame> window;
  std::map<int, Fl_Widget*> byId;
  ui::FltkWindowDriver driver;
  std::map<int, std::string> labels;  // label storage for texts that change
  RichTextView* licence = nullptr;
  RichTextView* readme = nullptr;
  // The files the viewers read once the window is on the screen (a long
  // licence would hold up the start); only their summaries are read before.
  std::string licencePath, readmePath;
  bool licenceTooLarge = false;
  bool viewersFilled = false;
  // Set by the window's close callback to whether the close request ended the run.
  bool closedByRequest = false;
  // Stores the default button's id plus 100 times the page, so the same button on another page
  // counts as new.
  int focusedDefault = 0;  // the default button the focus was last put on (0: none yet)
  std::map<Fl_Widget*, Fl_Fontsize> labelSizes;  // the font size a label is fitted from
  WizardWindow* owner = nullptr;
  // One action per widget; RunAction finds the callback's widget here.
  std::map<Fl_Widget*, std::function<void()>> actions;
};

namespace {

void SetFont(Fl_Widget* w, int number) {
  WizardFont f = GetWizardFont(number);
  w->labelfont(f.face);
  w->labelsize(f.size);
}

// White pages get a flat white box, the others a sunken frame. A new Fl_Group opens itself, so the
// widgets made after it become its children until end() is called.
Fl_Group* Panel(int x, int y, int w, int h, bool white) {
  auto* g = new Fl_Group(x, y, w, h);
  g->box(white ? FL_FLAT_BOX : FL_THIN_DOWN_BOX);
  if (white) g->color(FL_WHITE);
  return g;
}

// Top-aligned, wrapped text inside the box, left-aligned unless centred.
Fl_Box* Text(int x, int y, int w, int h, const std::string& text, int font, bool centred,
             bool white) {
  auto* b = new Fl_Box(x, y, w, h);
  b->copy_label(ui::LabelText(text).c_str());
  b->align(FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP | (centred ? 0 : FL_ALIGN_LEFT));
  if (white) b->color(FL_WHITE);
  SetFont(b, font);
  return b;
}

FieldInput* Field(int x, int y, int w, int h) {
  auto* input = new FieldInput(x, y, w, h);
  WizardFont f = GetWizardFont(0);
  input->textfont(f.face);
  input->textsize(f.size);
  return input;
}

template <typename Button>
Button* MakeButton(int x, int y, int w, int h, const std::string& text, int font) {
  auto* b = new Button(x, y, w, h);
  b->copy_label(ui::LabelText(text, true).c_str());
  SetFont(b, font);
  return b;
}

// A push button of the buttons row or the settings page; the page's default
// (Next, Install, Finish) answers Return.
ui::DialogButton* PushButton(int x, int y, int w, int h, const std::string& text, int font,
                             bool isDefault = false) {
  auto* b = MakeButton<ui::DialogButton>(x, y, w, h, text, font);
  b->SetDefault(isDefault);
  return b;
}

}  // namespace

WizardWindow::WizardWindow(const SetupSettings& settings, const InstallerTexts& texts,
                           const std::string& setupFolder)
    : w_(std::make_unique<Widgets>(settings, texts, setupFolder)) {
  Widgets& w = *w_;
  w.owner = this;
  auto& id = w.byId;
  const InstallerTexts& t = texts;
  UseFolderChooserWords(settings.textLanguage);
  // The window must exist before begin(), so that every widget made afterwards becomes its child.
  w.window = std::make_unique<WizardFrame>(kWidth, kHeight);
  w.window->copy_label(WindowTitle(settings).c_str());
  w.window->begin();

  // The welcome page (26) and the side picture (30).
  id[kWelcomePanel] = Panel(130, 0, 350, 300, true);
  id[kWelcomeTitle] = Text(140, 10, 330, 60, t[13], 5, true, true);
  id[kWelcomeText] = Text(140, 80, 330, 120, t[14] + "\n\n" + t[15] + "\n\n" + t[16], 3, false, true);
  id[kWelcomeFooter] = Text(140, 245, 330, 45, t[17], 3, false, true);
  // Closing the panel here makes the side picture a child of the window itself, outside the
  // welcome panel.
  static_cast<Fl_Group*>(id[kWelcomePanel])->end();
  auto* side = new Fl_Box(0, 0, 130, 300);
  side->box(FL_FLAT_BOX);
  side->color(FL_WHITE);
  // The result is ignored: without a picture the side stays a plain white box.
  SetSidePicture(side, setup::PathInsideFolder(setupFolder, settings.bitmap));
  id[kSidePicture] = side;

  // The page header (1).
  id[kHeader] = Panel(0, 0, 480, 48, true);
  id[kHeaderTitle] = Text(10, 10, 415, 15, "", 2, false, true);
  id[kSubtitle] = Text(20, 25, 405, 15, "", 1, false, true);
  auto* icon = new Fl_Box(440, 9, 32, 32);
  SetHeaderIcon(icon, setup::PathInsideFolder(setupFolder, "header.ico"));
  id[kHeaderIcon] = icon;
  static_cast<Fl_Group*>(id[kHeader])->end();

  // The licence page (12).
  id[kLicencePanel] = Panel(0, 50, 480, 250, false);
  w.licence = new RichTextView(10, 60, 455, 190);
  id[kLicenceView] = w.licence;
  id[kAccept] = MakeButton<Fl_Round_Button>(10, 258, 455, 15, t[20], 3);
  // As radio buttons in the same licence panel, choosing Accept clears Decline and the other way
  // round.
  static_cast<Fl_Button*>(id[kAccept])->type(FL_RADIO_BUTTON);
  id[kDecline] = MakeButton<Fl_Round_Button>(10, 277, 455, 15, t[21], 3);
  static_cast<Fl_Button*>(id[kDecline])->type(FL_RADIO_BUTTON);
  static_cast<Fl_Group*>(id[kLicencePanel])->end();

  // The settings page (16).
  id[kSettingsPanel] = Panel(0, 50, 480, 250, false);
  id[kFolderLabel] = Text(10, 80, 375, 15, t[24], 4, false, false);
  id[kFolderField] = Field(10, 105, 300, 20);
  id[kFolderButton] = PushButton(315, 105, 65, 20, t[65], 0);
  id[kMenuLabel] = Text(10, 165, 375, 15, t[25], 4, false, false);
  id[kMenuField] = Field(10, 190, 175, 20);
  id[kMenuButton] = PushButton(190, 190, 65, 20, t[65], 0);
  id[kNoMenuBox] = MakeButton<Fl_Check_Button>(10, 215, 370, 15, t[26], 1);
  id[kDesktopBox] = MakeButton<Fl_Check_Button>(10, 275, 370, 15, t[27], 3);
  static_cast<Fl_Group*>(id[kSettingsPanel])->end();

  // The information page (10).
  id[kReadmePanel] = Panel(0, 50, 480, 250, false);
  w.readme = new RichTextView(10, 60, 455, 225);
  id[kReadmeView] = w.readme;
  static_cast<Fl_Group*>(id[kReadmePanel])->end();

  // The install and finish page (31).
  id[kFinishPanel] = Panel(130, 0, 350, 300, true);
  id[kFinishTitle] = Text(140, 15, 330, 50, t[30], 5, true, true);
  id[kFinishHint] = Text(140, 260, 330, 40, t[32], 3, true, true);
  id[kStatus] = Text(140, 75, 330, 15, "", 4, false, true);
  // The run box and the progress bar share one place, as do Next and Install, and Cancel and
  // Finish; Sync shows each control only while the model offers it.
  auto* run = MakeButton<Fl_Check_Button>(140, 245, 330, 15, t[34], 3);
  run->color(FL_WHITE);
  run->labelcolor(FL_BLACK);
  id[kRunBox] = run;
  auto* log = new Fl_Browser(140, 100, 330, 130);
  // Log lines are shown as they are: the format prefix is a control
  // character no line holds ("\0" would make FLTK read past empty lines).
  log->format_char('\x1f');
  log->color(FL_WHITE);
  log->textfont(GetWizardFont(0).face);
  log->textsize(GetWizardFont(0).size);
  id[kLog] = log;
  auto* progress = new Fl_Progress(140, 245, 330, 20);
  // The range matches the model's ProgressPercent, which Sync passes in unchanged.
  progress->minimum(0);
  progress->maximum(100);
  progress->selection_color(FL_DARK_BLUE);
  id[kProgress] = progress;
  static_cast<Fl_Group*>(id[kFinishPanel])->end();

  // The buttons row.
  auto* link = MakeButton<Fl_Button>(10, 310, 240, 15, settings.web, 2);
  link->box(FL_NO_BOX);
  link->labelcolor(kLinkColour);
  link->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
  id[kLink] = link;
  id[kBack] = PushButton(250, 307, 65, 22, "< " + t[62], 0);
  id[kNext] = PushButton(320, 307, 65, 22, t[61] + " >", 0, true);
  id[kInstall] = PushButton(325, 307, 80, 22, t[66], 6, true);
  id[kCancel] = PushButton(415, 307, 60, 22, t[64], 0);
  id[kFinish] = PushButton(415, 307, 60, 22, t[67], 0, true);
  auto* line = new Fl_Box(0, 300, 483, 2);
  line->box(FL_ENGRAVED_FRAME);
  w.window->end();
  // WizardFrame presses this button for Escape.
  w.window->cancel = id[kCancel];
  // Each label's size is recorded before it is first fitted, so SetLabel later refits a changed
  // text from the original size.
  for (auto& [number, widget] : id) {
    w.labelSizes[widget] = widget->labelsize();
    ui::FitLabel(*widget);
  }
  // Centres on the screen; on 1920 x 1080 that is (720, 372), the odd pixel being dropped by the
  // integer division.
  w.window->position((Fl::w() - kWidth) / 2, (Fl::h() - kHeight) / 2);

  // Only the summaries are read here; the whole files are loaded by FillViewers once the window is
  // up.
  std::string licence = FirstTextFile(setupFolder, "licence");
  std::string readme = FirstTextFile(setupFolder, "readme");
  const TextFileSummary licenceSummary = SummariseRichTextFile(licence);
  const TextFileSummary readmeSummary = SummariseRichTextFile(readme);
  w.licencePath = licence;
  w.readmePath = readme;
  w.licenceTooLarge = licenceSummary.tooLarge;
  // The model is built after the widgets and before Connect and Sync, which both dereference it.
  w.model = std::make_unique<WizardModel>(settings, texts, licenceSummary.hasText,
                                          readmeSummary.hasText);
  Connect();
  Sync();
}

// Removing the pending timeout keeps it from calling FillViewers on a destroyed window; the
// default dispatch is restored only while this file's own hook is still installed.
WizardWindow::~WizardWindow() {
  Fl::remove_timeout(FillViewersSoon, this);
  if (Fl::event_dispatch() == DispatchUnlessDiscarding) Fl::event_dispatch(nullptr);
}

WizardModel& WizardWindow::Model() { return *w_->model; }

// 0 until the window is on the screen.
ui::WindowHandle WizardWindow::Handle() {
  Fl_Window* window = w_->window.get();
  return window && window->shown() ? ui::WindowHandle(fl_xid(window)) : 0;
}

// Built on first use: the numbered widgets keep their ids, then a depth-first walk from the window
// gives 1000, 1001 and so on, in child order, to every other widget with a non-empty label. Later
// calls return the same driver unchanged.
ui::WindowDriver& WizardWindow::Driver() {
  ui::FltkWindowDriver& driver = w_->driver;
  if (driver.Window() == nullptr) {
    driver.SetWindow(w_->window.get());
    for (const auto& [id, widget] : w_->byId) driver.Set(id, widget);
    int next = kFirstUnnumbered;
    std::function<void(Fl_Widget*)> add = [&](Fl_Widget* widget) {
      bool numbered = false;
      for (const auto& [id, known] : w_->byId) numbered = numbered || known == widget;
      if (!numbered && widget != w_->window.get() && widget->label() && *widget->label())
        driver.Set(next++, widget);
      if (Fl_Group* group = widget->as_group())
        for (int i = 0; i < group->children(); ++i) add(group->child(i));
    };
    add(w_->window.get());
  }
  return driver;
}

bool WizardWindow::ClosedByRequest() const { return w_->closedByRequest; }

bool WizardWindow::LicenceTooLarge() const { return w_->licenceTooLarge; }

// Sync runs again after show() because FocusDefaultButton does nothing until the window is shown.
void WizardWindow::Show() {
  Fl::event_dispatch(DispatchUnlessDiscarding);
  w_->window->show();
  ui::AskForNoCloseBox(*w_->window);
  Sync();
  w_->window->afterFirstDraw = FillViewersSoon;
  w_->window->afterFirstDrawData = this;
}

namespace {

void FillViewersSoon(void* window) { static_cast<WizardWindow*>(window)->FillViewers(); }

}  // namespace

// Runs at most once, because the flag is set before any loading: either from the first-draw
// timeout or from Sync once the page is not 1, whichever comes first. An empty path leaves its
// viewer empty.
void WizardWindow::FillViewers() {
  if (w_->viewersFilled) return;
  w_->viewersFilled = true;
  if (!w_->licencePath.empty()) w_->licence->LoadFile(w_->licencePath);
  if (!w_->readmePath.empty()) w_->readme->LoadFile(w_->readmePath);
}

// Ends when the model quits or the window is hidden.
void WizardWindow::RunUntilQuit() {
  while (!w_->model->Quit() && w_->window->shown()) Fl::wait();
}

// Sync and Fl::flush draw the model's current state; Fl::check then processes queued events with
// discardInput set, so clicks and keys made during a long step are dropped rather than acted on
// later.
void WizardWindow::Flush() {
  Sync();
  Fl::flush();
  discardInput = true;
  Fl::check();
  discardInput = false;
}

namespace {

// data is the actions map given by On; a widget with no entry does nothing.
void RunAction(Fl_Widget* widget, void* data) {
  auto* actions = static_cast<std::map<Fl_Widget*, std::function<void()>>*>(data);
  auto it = actions->find(widget);
  if (it != actions->end()) it->second();
}

bool ValueOf(Fl_Widget* w) { return static_cast<Fl_Button*>(w)->value() != 0; }

// show() and hide() are called only on a change, so a widget that is already right is left alone.
void SetShown(Fl_Widget* w, bool shown) {
  if (shown && !w->visible()) w->show();
  if (!shown && w->visible()) w->hide();
}

// A changed label is fitted again from the control's own font size.
void SetLabel(Fl_Widget* w, const std::string& text, Fl_Fontsize size) {
  std::string label = ui::LabelText(text);
  // The comparison uses the text after LabelText, so an unchanged label is neither copied nor
  // refitted.
  if (!w->label() || label != w->label()) {
    w->copy_label(label.c_str());
    w->labelsize(size);
    ui::FitLabel(*w);
    w->redraw_label();
  }
}

}  // namespace

// Replaces any earlier action for the widget. Every action is followed by Sync, so the widgets
// show the model's state after each click.
void WizardWindow::On(int id, std::function<void()> action) {
  Fl_Widget* widget = Find(w_->byId, id);
  w_->actions[widget] = [this, action] {
    action();
    Sync();
  };
  widget->callback(RunAction, &w_->actions);
}

void WizardWindow::Connect() {
  WizardModel& m = *w_->model;
  On(kNext, [&m] { m.Next(); });
  On(kBack, [&m] { m.Back(); });
  On(kCancel, [&m] { m.Cancel(); });
  On(kFinish, [&m] { m.Finish(); });
  On(kAccept, [&m] { m.ChooseAccept(true); });
  On(kDecline, [&m] { m.ChooseAccept(false); });
  // Each check box passes its own current value to the model.
  for (int box : {kNoMenuBox, kDesktopBox, kRunBox})
    On(box, [this, &m, box] { m.SetChecked(box, ValueOf(Find(w_->byId, box))); });
  for (int field : {kFolderField, kMenuField}) {
    auto* input = static_cast<FieldInput*>(Find(w_->byId, field));
    // FL_WHEN_CHANGED makes the model see every keystroke, not just the final text.
    input->when(FL_WHEN_CHANGED);
    On(field, [&m, input, field] { m.EditField(field, input->value()); });
    // Losing the focus is not a widget callback, so this path calls Sync itself.
    input->lostFocus = [this, &m, field] {
      m.FieldLostFocus(field);
      Sync();
    };
  }
  On(kFolderButton, [this, &m] {
    // chooseFolder, chooseStartMenu, openLink and install are optional; while one is unset, its
    // control does nothing.
    if (chooseFolder) m.FolderPicked(chooseFolder(m.Texts()[38], m.DerivedInstallFolder()));
  });
  On(kMenuButton, [this, &m] {
    if (chooseStartMenu) m.StartMenuPicked(chooseStartMenu(m.Text(kMenuField)));
  });
  On(kLink, [this, &m] {
    if (openLink) openLink(m.Settings().web);
  });
  On(kInstall, [this] {
    // A second press while the installation runs is ignored.
    if (install && !w_->model->Installing()) install();
  });
  // The window's close request is ignored during the installation; otherwise the model decides,
  // and closedByRequest records whether it ended the run.
  w_->window->callback([](Fl_Widget*, void* data) {
    auto* self = static_cast<WizardWindow*>(data);
    WizardModel& model = self->Model();
    if (model.Installing()) return;
    model.CloseRequest();
    self->w_->closedByRequest = model.Quit();
    self->Sync();
  }, this);
}

void WizardWindow::Sync() {
  WizardModel& m = *w_->model;
  // Leaving page 1 fills the viewers at once, even if the first-draw timeout has not run yet.
  if (m.Page() != 1) FillViewers();
  for (auto& [id, widget] : w_->byId) {
    SetShown(widget, m.Offered(id));
    if (m.Enabled(id)) {
      widget->activate();
    } else {
      widget->deactivate();
    }
  }
  // Only these three labels change while the wizard runs.
  for (int id : {kHeaderTitle, kSubtitle, kStatus})
    SetLabel(Find(w_->byId, id), m.Text(id), w_->labelSizes[Find(w_->byId, id)]);
  for (int id : {kFolderField, kMenuField}) {
    auto* input = static_cast<Fl_Input*>(Find(w_->byId, id));
    // A field is rewritten only when the model's text differs, so a field being typed in is left
    // as it is.
    if (m.Text(id) != input->value()) input->value(m.Text(id).c_str());
  }
  for (int id : {kAccept, kDecline, kNoMenuBox, kDesktopBox, kRunBox})
    static_cast<Fl_Button*>(Find(w_->byId, id))->value(m.Checked(id) ? 1 : 0);
  auto* log = static_cast<Fl_Browser*>(Find(w_->byId, kLog));
  const std::vector<std::string>& lines = m.Log();
  // The log is compared line by line (browser lines count from 1) and rebuilt only on a
  // difference; after ReplaceLogLine(3), for example, the fourth line differs and every line is
  // added again.
  bool same = int(lines.size()) == log->size();
  for (size_t i = 0; same && i < lines.size(); ++i) {
    const char* shown = log->text(int(i) + 1);
    same = lines[i] == (shown ? shown : "");
  }
  if (!same) {
    log->clear();
    for (const std::string& line : lines) log->add(line.c_str());
  }
  // Scrolls so that the last line is in view.
  if (log->size() > 0) log->bottomline(log->size());
  static_cast<Fl_Progress*>(Find(w_->byId, kProgress))->value(float(m.ProgressPercent()));
  FocusDefaultButton();
  w_->window->redraw();
}

// When another default button comes up (a new page, Finish after the
// installation) the focus goes to it; where it waits for a choice (the
// licence page) to the first option instead.
void WizardWindow::FocusDefaultButton() {
  if (!w_->window->shown()) return;
  WizardModel& m = *w_->model;
  int current = 0;
  for (int id : {kNext, kInstall, kFinish})
    if (m.Visible(id)) current = id;
  const int key = current + 100 * m.Page();
  if (current == 0 || key == w_->focusedDefault) return;
  w_->focusedDefault = key;
  Fl_Widget* target = Find(w_->byId, current);
  if (!m.Enabled(current) && m.Visible(kAccept)) target = Find(w_->byId, kAccept);
  target->take_focus();
}

ViewerSight WizardWindow::Sight(int viewer) {
  auto* view = static_cast<RichTextView*>(Find(w_->byId, viewer));
  ViewerSight sight;
  sight.scrolledDown = view->ScrollTop();
  // The end counts as shown when the top plus the inner height reaches the content height: top
  // 300, height 190 and a border of 4 give 486, which shows content of 480 to its end.
  sight.endShown = view->ScrollTop() + view->h() - Fl::box_dh(view->box()) >= view->ContentHeight();
  return sight;  // the view wraps every line: it never scrolls sideways
}

// Paragraphs are joined by a newline, with none after the last; runs are concatenated without
// separators. An empty document gives "".
std::string WizardWindow::ViewerText(int viewer) {
  const RichDocument& doc = static_cast<RichTextView*>(Find(w_->byId, viewer))->Document();
  std::string text;
  for (const TextParagraph& p : doc.paragraphs) {
    if (&p != &doc.paragraphs.front()) text += '\n';
    for (const TextRun& r : p.runs) text += r.text;
  }
  return text;
}

std::vector<std::string> WizardWindow::LogLines() {
  auto* log = static_cast<Fl_Browser*>(Find(w_->byId, kLog));
  std::vector<std::string> lines;
  // A line the browser returns as null reads as "".
  for (int i = 1; i <= log->size(); ++i) lines.emplace_back(log->text(i) ? log->text(i) : "");
  return lines;
}

bool WizardWindow::ShowsPicture(int id) {
  Fl_Widget* widget = Find(w_->byId, id);
  return widget && widget->image() != nullptr;
}

// Empty when the window is not shown or the read fails. Fl::flush draws pending changes first, and
// make_current points fl_read_image at this window; each pixel's three bytes become one opaque
// RGBA value, in row order.
std::vector<uint32_t> WizardWindow::Snapshot() {
  if (!w_->window->shown()) return {};
  Fl::flush();
  w_->window->make_current();
  uchar* rgb = fl_read_image(nullptr, 0, 0, kWidth, kHeight);
  if (!rgb) return {};
  std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = gfx::RGBA(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2], 255);
  delete[] rgb;
  return pixels;
}

}  // namespace velva::installer
