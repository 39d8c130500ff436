#include <gtest/gtest.h>  // before the X headers, whose macros it would meet

#include "installer/wizard/language_dialog.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <functional>
#include <string>

#include "platform/ui/display.h"
#include "tests/support/x_clicks.h"

using namespace velva::installer;
namespace ui = velva::ui;

namespace {

const std::string kTwo = "deutsch.lng#7|english.lng#9|";

// Runs `step` from the event loop, as a user's action would arrive.
void Later(std::function<void()> step) {
  auto* owned = new std::function<void()>(std::move(step));
  Fl::add_timeout(0.05, [](void* data) {
    auto* action = static_cast<std::function<void()>*>(data);
    (*action)();
    delete action;
  }, owned);
}

class LanguageDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ui::DisplayAvailable()) GTEST_SKIP() << "no X display";
  }
};

TEST_F(LanguageDialogTest, ShowsTheLanguagesAndGivesThePickedFile) {
  bool checked = false;
  std::string file = ChooseLanguageFile(kTwo, [&](LanguageDialog& dialog) {
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_EQ(dialog.Title(), " Drovanix");
    EXPECT_EQ(dialog.Width(), 140);
    EXPECT_EQ(dialog.Height(), 55);
    EXPECT_EQ(dialog.Lines(), (std::vector<std::string>{" deutsch", " english"}));
    EXPECT_EQ(dialog.Selected(), 0);
    checked = true;
    Later([&dialog] {
      dialog.Select(1);
      dialog.PressOk();
    });
  });
  EXPECT_TRUE(checked);
  EXPECT_EQ(file, "english.lng");
}

TEST_F(LanguageDialogTest, OkWithTheFirstLineGivesTheFirstFile) {
  std::string file = ChooseLanguageFile(kTwo, [](LanguageDialog& dialog) {
    Later([&dialog] { dialog.PressOk(); });
  });
  EXPECT_EQ(file, "deutsch.lng");
}

// The dialog's own window, found on the X server by its title.
Window DialogWindow() {
  XSync(fl_display, False);
  for (int i = 0; i < 20; ++i) {
    Fl::wait(0.02);
    if (Window w = velva::testing::FindWindowNamed(fl_display, " Drovanix")) return w;
  }
  return 0;
}

TEST_F(LanguageDialogTest, CloseRequestGivesNoFileAndNoCloseBoxIsOffered) {
  bool asked = false;
  std::string file = ChooseLanguageFile(kTwo, [&](LanguageDialog&) {
    Window w = DialogWindow();
    ASSERT_NE(w, 0u);
    asked = velva::testing::AsksForNoCloseBox(velva::testing::MotifHints(fl_display, w));
    Later([w] { velva::testing::SendCloseRequest(fl_display, w); });
  });
  EXPECT_TRUE(asked);
  EXPECT_EQ(file, "");
}

TEST_F(LanguageDialogTest, OkByClickAndByReturnEscapeDoesNothing) {
  std::string clicked = ChooseLanguageFile(kTwo, [](LanguageDialog&) {
    Window w = DialogWindow();
    Later([w] { velva::testing::Click(fl_display, w, 70, 41); });  // OK (40, 32, 60 x 18)
  });
  EXPECT_EQ(clicked, "deutsch.lng");
  std::string keyed = ChooseLanguageFile(kTwo, [](LanguageDialog&) {
    Window w = DialogWindow();
    Later([w] {
      velva::testing::PressKey(fl_display, w, XK_Escape);  // no cancel here: nothing
      velva::testing::PressKey(fl_display, w, XK_Return);
    });
  });
  EXPECT_EQ(keyed, "deutsch.lng");
}

TEST_F(LanguageDialogTest, LabelsWithMenuCharactersStayAsTheyAre) {
  LanguageDialog dialog({" a/b", " a/b", " x&y_"});
  EXPECT_EQ(dialog.Lines(), (std::vector<std::string>{" a/b", " a/b", " x&y_"}));
  dialog.Show();
  Later([&dialog] {
    dialog.Select(2);
    dialog.PressOk();
  });
  EXPECT_EQ(dialog.Wait(), 2);
  EXPECT_FALSE(dialog.IsShown());
}

}  // namespace
