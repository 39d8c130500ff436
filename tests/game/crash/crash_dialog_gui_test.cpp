// The error dialog as a real window (run under Xvfb): layout, focus, buttons,
// shortcuts, closing either window, and a real fault that opens it.
#include "game/crash/crash_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "game/crash/crash_guard.h"

// After the test framework: the X11 headers behind FLTK define None.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

using namespace velva::game;

namespace {

// Upper bound on how long a driver waits before GiveUp closes the dialog and marks the test
// failed.
constexpr double kGiveUpSeconds = 20.0;

// Returns the first shown top-level window titled kDialogTitle; a window without a label is
// skipped rather than passed to strcmp.
Fl_Window* FindDialog() {
  for (Fl_Window* w = Fl::first_window(); w != nullptr; w = Fl::next_window(w))
    if (w->label() != nullptr && std::strcmp(w->label(), kDialogTitle) == 0 && w->shown()) return w;
  return nullptr;
}

// Searches only the window's direct children and returns the first of the given type, matched by
// dynamic_cast, whose label equals the given one, if one was given; widgets nested in groups are
// not found.
template <class Widget>
Widget* FindChild(Fl_Window* window, const char* label = nullptr) {
  for (int i = 0; i < window->children(); ++i) {
    auto* widget = dynamic_cast<Widget*>(window->child(i));
    if (widget != nullptr &&
        (label == nullptr || (widget->label() != nullptr && std::strcmp(widget->label(), label) == 0)))
      return widget;
  }
  return nullptr;
}

void PressKey(Fl_Window* window, int key, int modifiers) {
  // FLTK reads the key text through Fl::e_text, so the buffer is static and outlives this call;
  // each call overwrites it.
  static char text[2];
  text[0] = static_cast<char>(key);
  Fl::e_keysym = key;
  Fl::e_state = modifiers;
  Fl::e_text = text;
  Fl::e_length = 1;
  // The event globals must be set before Fl::handle, which dispatches FL_KEYBOARD to the window as
  // if the key were real.
  Fl::handle(FL_KEYBOARD, window);
}

// Runs `action` on the dialog once it is on screen, from inside its wait loop.
// Gives up after a while so a dialog that ignores its input fails the test
// instead of hanging it.
class DialogDriver {
 public:
  explicit DialogDriver(std::function<void(Fl_Window*)> action) : action_(std::move(action)) {
    // Both timeouts carry this driver as their data, and the destructor removes them, so no
    // callback fires on a destroyed driver.
    Fl::add_timeout(0.05, Poll, this);
    Fl::add_timeout(kGiveUpSeconds, GiveUp, this);
  }
  ~DialogDriver() {
    Fl::remove_timeout(Poll, this);
    Fl::remove_timeout(GiveUp, this);
  }
  int dialogsSeen = 0;
  bool gaveUp = false;

 private:
  static void Poll(void* data) {
    auto* self = static_cast<DialogDriver*>(data);
    // Each dialog is a new system window, even when FLTK reuses the address.
    Fl_Window* dialog = FindDialog();
    // The X window id tells a new dialog from the last one, so the action runs once per dialog
    // even if FLTK reuses the widget's address.
    if (dialog != nullptr && fl_xid(dialog) != self->last_) {
      self->last_ = fl_xid(dialog);
      ++self->dialogsSeen;
      self->action_(dialog);
    }
    // FLTK timeouts fire once, so Poll re-arms itself to keep checking every 50 ms.
    Fl::repeat_timeout(0.05, Poll, data);
  }
  static void GiveUp(void* data) {
    static_cast<DialogDriver*>(data)->gaveUp = true;
    // Hiding the dialog ends RunCrashDialog's wait, and gaveUp lets the test fail instead of
    // hanging.
    if (Fl_Window* dialog = FindDialog()) dialog->hide();
  }
  std::function<void(Fl_Window*)> action_;
  // 0 means that no dialog window has been seen yet.
  Window last_ = 0;
};

// The report uses CRLF line ends; the dialog shows them as LF with one newline added at the end.
const char* const kReport = "0xC0000005\r\n\tAccess violation\r\n\r\nLine:\t3\r\nModul:\tx.cpp";

DialogContent Content() { return {"velvadeck", kReport, "mailto:a@b?subject=Error Description"}; }

TEST(CrashDialogWindow, ShowsTheReportAndContinueResumes) {
  bool checked = false;
  DialogDriver driver([&](Fl_Window* dialog) {
    EXPECT_EQ(dialog->w(), 400);
    EXPECT_EQ(dialog->h(), 270);
    auto* message = FindChild<Fl_Box>(dialog, "An Error occured while running 'velvadeck'");
    EXPECT_NE(message, nullptr);
    auto* box = FindChild<Fl_Text_Display>(dialog);
    ASSERT_NE(box, nullptr);
    char* text = box->buffer()->text();
    EXPECT_STREQ(text, "0xC0000005\n\tAccess violation\n\nLine:\t3\nModul:\tx.cpp\n");
    free(text);
    const char* labels[] = {"&End", "&Send email", "&Continue"};
    const int xs[] = {10, 140, 270};
    for (int i = 0; i < 3; ++i) {
      Fl_Button* button = FindChild<Fl_Button>(dialog, labels[i]);
      ASSERT_NE(button, nullptr) << labels[i];
      EXPECT_EQ(button->x(), xs[i]);
      EXPECT_EQ(button->y(), 230);
      EXPECT_EQ(button->w(), 120);
      EXPECT_EQ(button->h(), 27);
    }
    // Continue starts with the focus, so the space bar below presses it.
    EXPECT_EQ(Fl::focus(), FindChild<Fl_Button>(dialog, "&Continue"));
    checked = true;
    PressKey(dialog, ' ', 0);  // the focused button takes the space bar
  });
  // With no game window and no mail handler, only the dialog's own buttons and keys can end it.
  EXPECT_EQ(RunCrashDialog(Content(), MainWindowHandle::NoWindow, nullptr), DialogResult::Continue);
  EXPECT_TRUE(checked);
  EXPECT_FALSE(driver.gaveUp);
  // After RunCrashDialog returns, no shown dialog may remain.
  EXPECT_EQ(FindDialog(), nullptr);
}

TEST(CrashDialogWindow, ShortcutsAndCloseRequests) {
  struct Case {
    const char* name;
    std::function<void(Fl_Window*)> action;
    DialogResult result;
  };
  const Case cases[] = {
      {"Alt+E", [](Fl_Window* d) { PressKey(d, 'e', FL_ALT); }, DialogResult::End},
      {"Alt+C", [](Fl_Window* d) { PressKey(d, 'c', FL_ALT); }, DialogResult::Continue},
      {"close dialog", [](Fl_Window* d) { Fl::handle(FL_CLOSE, d); }, DialogResult::Continue},
      {"End click", [](Fl_Window* d) { FindChild<Fl_Button>(d, "&End")->do_callback(); },
       DialogResult::End},
  };
  for (const Case& c : cases) {
    // A new driver for each case restarts the poll, the dialog count and the give-up timer.
    DialogDriver driver(c.action);
    EXPECT_EQ(RunCrashDialog(Content(), MainWindowHandle::NoWindow, nullptr), c.result) << c.name;
    EXPECT_FALSE(driver.gaveUp) << c.name;
  }
}

TEST(CrashDialogWindow, SendEmailKeepsWaitingAndClosingTheGameWindowEnds) {
  Fl_Window game(200, 100, "game");
  int gameCloses = 0;
  game.callback([](Fl_Widget*, void* count) { ++*static_cast<int*>(count); }, &gameCloses);
  // Saved so that the test can check the game's callback is put back after the dialog ends.
  Fl_Callback* ownCallback = game.callback();
  game.show();

  std::string mailed;
  DialogDriver driver([&](Fl_Window* dialog) {
    PressKey(dialog, 's', FL_ALT);
    EXPECT_EQ(mailed, "mailto:a@b?subject=Error Description");
    EXPECT_TRUE(dialog->shown()) << "the dialog stays after sending";
    // Closing the game window while the dialog waits must end it with End, without running the
    // game's own callback.
    Fl::handle(FL_CLOSE, &game);
  });
  DialogResult result =
      RunCrashDialog(Content(), MainWindowHandleOf(&game),
                     [&](const std::string& link) { mailed = link; });
  EXPECT_EQ(result, DialogResult::End);
  EXPECT_EQ(gameCloses, 0) << "the game's own close handling must not run";
  EXPECT_EQ(game.callback(), ownCallback);
  Fl::handle(FL_CLOSE, &game);
  // Once the dialog is gone, a close request reaches the game's callback again.
  EXPECT_EQ(gameCloses, 1) << "the game window gets its callback back";
}

// Address 24 is 0x18, the address the report must name below.
volatile uintptr_t gUnmapped = 24;
void Fault(GameState&) { *reinterpret_cast<volatile int*>(gUnmapped) = 1; }
void Count(GameState& state) { ++state.deckCount; }

TEST(CrashDialogWindow, RealFaultOpensOneDialogPerErrorAndContinueResumes) {
  // From here on a fault inside RunGuarded opens the dialog instead of ending the program.
  ASSERT_TRUE(InstallCrashGuard(false, "/opt/velvadeck/velvadeck"));
  std::string shownReport;
  DialogDriver driver([&](Fl_Window* dialog) {
    char* text = FindChild<Fl_Text_Display>(dialog)->buffer()->text();
    shownReport = text;
    free(text);
    // Pressing Continue lets RunGuarded return false and the game go on.
    FindChild<Fl_Button>(dialog, "&Continue")->do_callback();
  });
  GameState state;
  EXPECT_FALSE(RunGuarded(Fault, state));
  EXPECT_EQ(shownReport.rfind("0xC0000005\n\tAccess violation writing address 0x18\n", 0), 0u)
      << shownReport;
  EXPECT_TRUE(RunGuarded(Count, state));
  EXPECT_FALSE(RunGuarded(Fault, state));
  EXPECT_TRUE(RunGuarded(Count, state));
  // Count ran twice between the two faults, so state survives each failed call.
  EXPECT_EQ(state.deckCount, 2);
  // Each fault opens its own dialog, and the error count matches the dialogs seen.
  EXPECT_EQ(driver.dialogsSeen, 2);
  EXPECT_EQ(CrashErrorCount(), 2);
  EXPECT_FALSE(driver.gaveUp);
}

}  // namespace
