/*
 * Shows the uninstaller's dialog with FLTK and moves it through the states Offering, Removing,
 * Done and Ended. Build creates the widgets inside the window, which owns them, and registers each
 * with a window driver under its id; Run then pumps the event loop until End records an exit code.
 * OK hides OK and Cancel, shows a disabled Ready and runs the session's removal synchronously
 * inside its callback, passing this window, whose Announce writes the status line and flushes it
 * to the screen. Ready then runs the final clean-up and ends.
 */
#include "uninstaller/uninstall_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_RGB_Image.H>

#include "platform/gfx/app_fonts.h"
#include "platform/os/program_path.h"
#include "platform/ui/fltk/dialog_button.h"
#include "platform/ui/fltk/label_fit.h"
#include "platform/ui/fltk/picture_file.h"
#include "platform/ui/fltk/window_driver.h"
#include "platform/ui/fltk/window_hints.h"
#include "platform/ui/message_box.h"
#include "setup_common/assets/setup_icons.h"
#include "setup_common/elevation.h"
#include "setup_common/login/admin_login.h"

namespace velva::uninstaller {

namespace {

constexpr int kWidth = 400, kHeight = 200;
constexpr int kStatusHeight = 22;
constexpr int kSmallFont = 11;  // "Arial" 8
constexpr int kTextFont = 13;   // "Arial" 10

// copy_label gives the box its own copy of the text, so a temporary string can be passed.
Fl_Box* Text(int x, int y, int w, int h, const std::string& text, Fl_Font font, int size) {
  Fl_Box* box = new Fl_Box(x, y, w, h);
  box->copy_label(text.c_str());
  box->labelfont(font);
  box->labelsize(size);
  box->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
  ui::FitLabel(*box);
  return box;
}

ui::DialogButton* Button(int x, int y, int w, int h, const std::string& text, bool isDefault) {
  auto* button = new ui::DialogButton(x, y, w, h);
  button->copy_label(ui::LabelText(text, true).c_str());
  button->labelsize(kSmallFont);
  button->SetDefault(isDefault);
  ui::FitLabel(*button);
  return button;
}

}  // namespace

// The window is owned here and deletes its child widgets; the raw pointers only point into it. The
// icon is kept separately because a box only refers to its image.
struct UninstallWindow::Widgets {
  std::unique_ptr<Fl_Double_Window> window;
  std::unique_ptr<Fl_RGB_Image> icon;
  Fl_Button* ok = nullptr;
  Fl_Button* cancel = nullptr;
  Fl_Button* ready = nullptr;
  Fl_Check_Button* deleteAll = nullptr;
  Fl_Box* status = nullptr;
  ui::FltkWindowDriver driver;
};

UninstallWindow::UninstallWindow(UninstallerSession& session)
    : session_(session), w_(std::make_unique<Widgets>()) {
  Build();
}

UninstallWindow::~UninstallWindow() = default;

void UninstallWindow::Build() {
  const UninstallerTexts& texts = session_.Texts();
  // Kept in a member because the window keeps a pointer to its label rather than a copy, so the
  // string must live as long as the window.
  title_ = " " + texts[kProgName];
  // Centred on the screen: (screen width - 400) / 2 across, (screen height - 200) / 2 down.
  w_->window = std::make_unique<Fl_Double_Window>((Fl::w() - kWidth) / 2, (Fl::h() - kHeight) / 2, kWidth,
                                               kHeight, title_.c_str());
  Fl_Box* header = new Fl_Box(0, 0, 480, 48);
  header->box(FL_FLAT_BOX);
  header->color(FL_WHITE);
  Fl_Box* title = Text(10, 10, 345, 15, texts[kTitle], FL_HELVETICA_BOLD, kSmallFont);
  Fl_Box* headerText = Text(20, 24, 335, 15, texts[kHeaderMsg], FL_HELVETICA, kSmallFont);
  Fl_Box* picture = new Fl_Box(360, 8, 32, 32);
  w_->icon.reset(ui::LoadPictureBytes(setup::UninstallerIcon32Png()));
  if (w_->icon) picture->image(w_->icon.get());
  Fl_Box* removeInfo = Text(10, 60, 380, 18, texts[kRemoveInfo], FL_HELVETICA, kTextFont);
  Fl_Box* name = Text(10, 80, 380, 18, texts[kNameAndVersion], FL_HELVETICA_BOLD, kTextFont);
  w_->deleteAll = new Fl_Check_Button(10, 110, 380, 15);
  w_->deleteAll->copy_label((" " + texts[kDeleteAll]).c_str());
  w_->deleteAll->labelsize(kSmallFont);
  ui::FitLabel(*w_->deleteAll);
  Fl_Box* line = new Fl_Box(2, 144, 399, 2);
  line->box(FL_THIN_DOWN_BOX);
  w_->ok = Button(5, 151, 60, 20, texts[kOk], true);
  w_->cancel = Button(325, 151, 70, 20, texts[kCancel], false);
  // Ready takes Cancel's place once removal starts and stays hidden until then.
  w_->ready = Button(325, 151, 70, 20, texts[kReady], true);
  w_->ready->hide();
  w_->status = Text(0, kHeight - kStatusHeight, kWidth, kStatusHeight, "", FL_HELVETICA, kSmallFont);
  w_->status->box(FL_THIN_DOWN_BOX);
  // Closes the window's group so that no widget made later is added to it.
  w_->window->end();
  w_->driver.SetWindow(w_->window.get());
  w_->driver.Set(kUninstallTitle, title);
  w_->driver.Set(kUninstallHeaderText, headerText);
  w_->driver.Set(kUninstallRemoveInfo, removeInfo);
  w_->driver.Set(kUninstallName, name);
  w_->driver.Set(kUninstallDeleteAll, w_->deleteAll);
  w_->driver.Set(kUninstallOk, w_->ok);
  w_->driver.Set(kUninstallCancel, w_->cancel);
  w_->driver.Set(kUninstallReady, w_->ready);
  w_->driver.Set(kUninstallStatus, w_->status);

  // Each callback gets this as user data; the window is owned through w_, so it never outlives
  // this object.
  w_->ok->callback([](Fl_Widget*, void* self) { static_cast<UninstallWindow*>(self)->OnOk(); }, this);
  w_->cancel->callback([](Fl_Widget*, void* self) { static_cast<UninstallWindow*>(self)->OnCancel(); }, this);
  w_->ready->callback([](Fl_Widget*, void* self) { static_cast<UninstallWindow*>(self)->OnReady(); }, this);
  w_->window->callback([](Fl_Widget*, void* self) { static_cast<UninstallWindow*>(self)->OnClose(); }, this);
  // Unchecked as well as hidden; OnOk also checks visibility before reading the value.
  if (!session_.OfferDeleteAll()) {
    w_->deleteAll->value(0);
    w_->deleteAll->hide();
  }
  w_->window->show();
  ui::AskForNoCloseBox(*w_->window);
  w_->ok->take_focus();
}

int UninstallWindow::Run() {
  // Each Step waits up to a second for events; the loop ends once End has set Ended.
  while (Step(1.0)) {
  }
  return exitCode_;
}

bool UninstallWindow::Step(double seconds) {
  if (state_ == State::Ended) return false;
  Fl::wait(seconds);
  return state_ != State::Ended;
}

// A label may be null; that reads as "".
std::string UninstallWindow::StatusText() const { return w_->status->label() ? w_->status->label() : ""; }

ui::WindowDriver& UninstallWindow::Driver() { return w_->driver; }

bool UninstallWindow::HasIcon() const { return w_->icon != nullptr; }

void UninstallWindow::OnOk() {
  if (state_ != State::Offering) return;
  state_ = State::Removing;
  w_->ok->hide();
  w_->cancel->hide();
  w_->ready->show();
  w_->ready->deactivate();
  w_->deleteAll->deactivate();
  // Redraws now, because Remove runs inside this callback and no event loop draws until it
  // returns.
  w_->window->redraw();
  Fl::flush();
  // The installed fonts are about to go: later text resolves among the system's.
  gfx::ForgetApplicationFonts();
  RemovalResult result = session_.Remove(w_->deleteAll->visible() && w_->deleteAll->value() != 0, *this);
  w_->ready->activate();
  // When the program files stay, the window closes at once with kExitFailed and Ready is never
  // offered.
  if (!result.programFilesRemoved) return End(kExitFailed);
  // Anything left over makes Ready end with kExitFailed instead of kExitRemoved.
  incomplete_ = !result.notRemoved.empty();
  state_ = State::Done;
  w_->ready->take_focus();
}

void UninstallWindow::OnCancel() {
  // Ignored during and after removal.
  if (state_ == State::Offering) End(kExitCancelled);
}

void UninstallWindow::OnReady() {
  if (state_ != State::Done) return;
  session_.FinalCleanup();
  End(incomplete_ ? kExitFailed : kExitRemoved);
}

// The window manager is asked for no close box; a close request that comes
// all the same acts like the button that is showing, and waits out a
// removal. Escape is Cancel, and only while Cancel is offered.
void UninstallWindow::OnClose() {
  if (state_ == State::Offering) OnCancel();
  else if (state_ == State::Done && ui::IsCloseRequest()) OnReady();
}

void UninstallWindow::End(int exitCode) {
  exitCode_ = exitCode;
  state_ = State::Ended;
  // Hiding the window and setting Ended make Step return false, so Run returns exitCode_.
  w_->window->hide();
}

void UninstallWindow::Announce(const std::string& text) {
  w_->status->copy_label(text.c_str());
  w_->status->redraw();
  Fl::flush();
}

}  // namespace velva::uninstaller
