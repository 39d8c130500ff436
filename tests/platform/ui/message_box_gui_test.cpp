// The message boxes under X: every button of every kind of box answers with
// its own index when clicked and through the keyboard (Return on the default
// or the focused button, Tab to move, Escape for the cancel), close requests
// keep their meaning, a box without cancel asks for no close box, and the
// single-button box says "OK".
#include <gtest/gtest.h>  // before the X headers, whose macros it would meet

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/fltk_label_fit.h"
#include "platform/ui/message_box.h"
#include "tests/support/x_clicks.h"

namespace ui = velva::ui;

namespace {

using Action = std::function<void(Fl_Window&)>;

std::vector<Fl_Button*> Buttons(Fl_Window& window) {
  std::vector<Fl_Button*> buttons;
  for (int i = 0; i < window.children(); ++i)
    if (auto* b = dynamic_cast<Fl_Button*>(window.child(i))) buttons.push_back(b);
  return buttons;
}

Action ClickButton(size_t index) {
  return [index](Fl_Window& window) {
    Fl_Button* b = Buttons(window).at(index);
    velva::testing::Click(fl_display, fl_xid(&window), b->x() + b->w() / 2, b->y() + b->h() / 2);
  };
}

Action Keys(std::vector<KeySym> keys) {
  return [keys](Fl_Window& window) {
    for (KeySym k : keys) {
      velva::testing::PressKey(fl_display, fl_xid(&window), k);
      XSync(fl_display, False);
      Fl::check();
    }
  };
}

Action CloseRequest() {
  return [](Fl_Window& window) { velva::testing::SendCloseRequest(fl_display, fl_xid(&window)); };
}

struct Kind {
  std::vector<std::string> buttons;
  int defaultButton, escapeButton;
};

const Kind kOk{{"OK"}, 0, 0};
const Kind kOkCancel{{"OK", "Abbrechen"}, 1, 1};
const Kind kYesNo{{"Ja", "Nein"}, 0, -1};

struct OpenBox {
  Fl_Window* window = nullptr;
  bool timedOut = false;
};

void EndOpenBox(void* data) {
  auto* box = static_cast<OpenBox*>(data);
  box->timedOut = true;
  box->window->hide();
}

// The box of `kind` with `action` done once it is on the screen; its answer.
// When the action leaves the box open, the test ends it after a second and
// the answer is -2.
int Answer(const Kind& kind, const Action& action) {
  OpenBox open;
  int answer = ui::AskQuestion(" Frage", "Soll es weitergehen?", ui::BoxIcon::Question, kind.buttons,
                               kind.defaultButton, kind.escapeButton, [&](Fl_Window& window) {
                                 open.window = &window;
                                 for (int i = 0; i < 10; ++i) Fl::wait(0.02);  // mapped and drawn
                                 Fl::add_timeout(1.0, EndOpenBox, &open);
                                 action(window);
                               });
  Fl::remove_timeout(EndOpenBox, &open);
  return open.timedOut ? -2 : answer;
}

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ui::DisplayAvailable()) GTEST_SKIP() << "no X display";
  }
};

TEST_F(MessageBoxTest, EveryButtonAnswersForItselfWhenClicked) {
  for (const Kind* kind : {&kOk, &kOkCancel, &kYesNo}) {
    for (size_t i = 0; i < kind->buttons.size(); ++i)
      EXPECT_EQ(Answer(*kind, ClickButton(i)), int(i)) << kind->buttons[i];
  }
}

TEST_F(MessageBoxTest, KeyboardPressesTheDefaultTheFocusedOrTheCancel) {
  struct Case {
    const Kind* kind;
    std::vector<KeySym> keys;
    int answer;  // -2: the box stays open
  };
  const Case cases[] = {
      {&kOk, {XK_Return}, 0},
      {&kOk, {XK_Escape}, 0},
      {&kOk, {XK_space}, 0},
      {&kOkCancel, {XK_Return}, 1},           // Cancel is preselected
      {&kOkCancel, {XK_Escape}, 1},
      {&kOkCancel, {XK_Tab, XK_Return}, 0},   // Tab moves on to OK (round to the first)
      {&kOkCancel, {XK_Tab, XK_space}, 0},
      {&kOkCancel, {XK_KP_Enter}, 1},
      {&kYesNo, {XK_Return}, 0},
      {&kYesNo, {XK_Tab, XK_Return}, 1},
      {&kYesNo, {XK_Escape}, -2},             // no cancel: Escape does nothing
  };
  for (const Case& c : cases) {
    std::string keys;
    for (KeySym k : c.keys) keys += std::string(XKeysymToString(k)) + " ";
    EXPECT_EQ(Answer(*c.kind, Keys(c.keys)), c.answer) << c.kind->buttons.back() << ": " << keys;
  }
}

TEST_F(MessageBoxTest, CloseRequestsAndTheCloseBox) {
  EXPECT_EQ(Answer(kOk, CloseRequest()), 0);
  EXPECT_EQ(Answer(kOkCancel, CloseRequest()), 1);
  EXPECT_EQ(Answer(kYesNo, CloseRequest()), -1);  // callers read it as No
  std::vector<long> okCancel, yesNo;
  Answer(kOkCancel, [&](Fl_Window& w) {
    okCancel = velva::testing::MotifHints(fl_display, fl_xid(&w));
    ClickButton(0)(w);
  });
  Answer(kYesNo, [&](Fl_Window& w) {
    yesNo = velva::testing::MotifHints(fl_display, fl_xid(&w));
    ClickButton(0)(w);
  });
  EXPECT_FALSE(velva::testing::AsksForNoCloseBox(okCancel));
  EXPECT_TRUE(velva::testing::AsksForNoCloseBox(yesNo));
}

TEST_F(MessageBoxTest, OneButtonSaysOkAndLongLabelsFit) {
  std::vector<std::string> labels;
  bool fits = false;
  Fl::add_timeout(0.3, [](void* data) {
    auto* out = static_cast<std::pair<std::vector<std::string>*, bool*>*>(data);
    Fl_Window* box = Fl::modal();
    if (!box) return;
    for (Fl_Button* b : Buttons(*box)) out->first->push_back(b->label());
    *out->second = true;
    for (Fl_Button* b : Buttons(*box)) *out->second = *out->second && ui::LabelFits(*b);
    box->hide();
  }, new std::pair<std::vector<std::string>*, bool*>(&labels, &fits));
  EXPECT_TRUE(ui::ShowMessageBox(" Fehler - Anmeldung", "Die Anmeldung ist fehlgeschlagen.",
                                 ui::BoxIcon::Error));
  EXPECT_EQ(labels, std::vector<std::string>{"OK"});
  EXPECT_TRUE(fits);

  const Kind wide{{"Übernehmen und fortfahren", "Abbrechen"}, 1, 1};
  Answer(wide, [&](Fl_Window& w) {
    for (Fl_Button* b : Buttons(w)) EXPECT_TRUE(ui::LabelFits(*b)) << b->label();
    ClickButton(1)(w);
  });
}

}  // namespace
