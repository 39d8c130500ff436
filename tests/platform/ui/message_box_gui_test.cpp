// The message boxes on the screen: every button of every kind of box answers with
// its own index when clicked and through the keyboard (Return on the default
// or the focused button, Tab to move, Escape for the cancel), close requests
// keep their meaning, a box without cancel asks for no close box, and the
// single-button box says "OK".
#include <gtest/gtest.h>  // before the X headers, whose macros it would meet

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/message_box.h"
#include "tests/support/window_input.h"

namespace ui = velva::ui;
namespace vt = velva::testing;

namespace {

using Action = std::function<void(ui::WindowDriver&)>;

std::vector<ui::ControlState> Buttons(const ui::WindowDriver& box) {
  std::vector<ui::ControlState> buttons;
  for (int id : box.Controls()) buttons.push_back(*box.Control(id));
  return buttons;
}

Action ClickButton(int index) {
  return [index](ui::WindowDriver& box) { vt::ClickControl(box, index); };
}

Action Keys(std::vector<vt::Key> keys) {
  return [keys](ui::WindowDriver& box) {
    for (vt::Key k : keys) vt::PressKeys(box, {k});
  };
}

Action CloseRequest() {
  return [](ui::WindowDriver& box) { vt::SendClose(box); };
}

struct Kind {
  std::vector<std::string> buttons;
  int defaultButton, escapeButton;
};

const Kind kOk{{"OK"}, 0, 0};
const Kind kOkCancel{{"OK", "Abbrechen"}, 1, 1};
const Kind kYesNo{{"Ja", "Nein"}, 0, -1};

// The box of `kind` with `action` done once it is on the screen; its answer.
// When the action leaves the box open, the test ends it after a second and
// the answer is -2.
int Answer(const Kind& kind, const Action& action) {
  bool timedOut = false;
  int answer = ui::AskQuestion(" Frage", "Soll es weitergehen?", ui::BoxIcon::Question, kind.buttons,
                               kind.defaultButton, kind.escapeButton, [&](ui::WindowDriver& box) {
                                 for (int i = 0; i < 10; ++i) box.ProcessEvents(0.02);  // mapped and drawn
                                 action(box);
                                 if (!vt::ProcessUntil(box, [&] { return !box.Shown(); }, 1.0)) {
                                   timedOut = true;
                                   box.Dismiss();
                                 }
                               });
  return timedOut ? -2 : answer;
}

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ui::DisplayAvailable()) GTEST_SKIP() << "no display";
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
    std::vector<vt::Key> keys;
    int answer;  // -2: the box stays open
  };
  const Case cases[] = {
      {&kOk, {vt::Key::Return}, 0},
      {&kOk, {vt::Key::Escape}, 0},
      {&kOk, {vt::Key::Space}, 0},
      {&kOkCancel, {vt::Key::Return}, 1},           // Cancel is preselected
      {&kOkCancel, {vt::Key::Escape}, 1},
      {&kOkCancel, {vt::Key::Tab, vt::Key::Return}, 0},   // Tab moves on to OK (round to the first)
      {&kOkCancel, {vt::Key::Tab, vt::Key::Space}, 0},
      {&kOkCancel, {vt::Key::KeypadEnter}, 1},
      {&kYesNo, {vt::Key::Return}, 0},
      {&kYesNo, {vt::Key::Tab, vt::Key::Return}, 1},
      {&kYesNo, {vt::Key::Escape}, -2},             // no cancel: Escape does nothing
  };
  for (const Case& c : cases) {
    std::string keys;
    for (vt::Key k : c.keys) keys += vt::KeyName(k) + " ";
    EXPECT_EQ(Answer(*c.kind, Keys(c.keys)), c.answer) << c.kind->buttons.back() << ": " << keys;
  }
}

TEST_F(MessageBoxTest, CloseRequestsAndTheCloseBox) {
  EXPECT_EQ(Answer(kOk, CloseRequest()), 0);
  EXPECT_EQ(Answer(kOkCancel, CloseRequest()), 1);
  EXPECT_EQ(Answer(kYesNo, CloseRequest()), -1);  // callers read it as No
  bool okCancelCloses = false, yesNoCloses = true;
  Answer(kOkCancel, [&](ui::WindowDriver& box) {
    okCancelCloses = vt::HasCloseBox(box);
    ClickButton(0)(box);
  });
  Answer(kYesNo, [&](ui::WindowDriver& box) {
    yesNoCloses = vt::HasCloseBox(box);
    ClickButton(0)(box);
  });
  EXPECT_TRUE(okCancelCloses);
  EXPECT_FALSE(yesNoCloses);
}

TEST_F(MessageBoxTest, OneButtonSaysOkAndLongLabelsFit) {
  std::vector<std::string> labels;
  bool fits = false;
  EXPECT_TRUE(ui::ShowMessageBox(" Fehler - Anmeldung", "Die Anmeldung ist fehlgeschlagen.",
                                 ui::BoxIcon::Error, [&](ui::WindowDriver& box) {
                                   box.ProcessEvents(0.3);
                                   fits = true;
                                   for (const ui::ControlState& b : Buttons(box)) {
                                     labels.push_back(b.label);
                                     fits = fits && b.labelFits;
                                   }
                                   box.Dismiss();
                                 }));
  EXPECT_EQ(labels, std::vector<std::string>{"OK"});
  EXPECT_TRUE(fits);

  const Kind wide{{"Übernehmen und fortfahren", "Abbrechen"}, 1, 1};
  Answer(wide, [&](ui::WindowDriver& box) {
    for (const ui::ControlState& b : Buttons(box)) EXPECT_TRUE(b.labelFits) << b.label;
    ClickButton(1)(box);
  });
}

}  // namespace
