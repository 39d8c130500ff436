#include <gtest/gtest.h>  // before the X headers, whose macros it would meet

#include "installer/wizard/language_dialog.h"

#include <FL/Fl.H>  // the event loop's timer for the steps

#include <functional>
#include <string>

#include "platform/ui/display.h"
#include "tests/support/window_input.h"

using namespace velva::installer;
namespace ui = velva::ui;
namespace vt = velva::testing;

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

// Handles the dialog's events until it is mapped on the X server.
void Mapped(LanguageDialog& dialog) {
  ASSERT_TRUE(velva::testing::ProcessUntil(dialog.Driver(), [&] {
    return velva::testing::FindWindowNamed(velva::testing::XDisplay(), " Drovanix") != 0;
  }));
}

TEST_F(LanguageDialogTest, CloseRequestGivesNoFileAndNoCloseBoxIsOffered) {
  bool asked = false;
  std::string file = ChooseLanguageFile(kTwo, [&](LanguageDialog& dialog) {
    Mapped(dialog);
    ui::WindowDriver& d = dialog.Driver();
    asked = vt::AsksForNoCloseBox(vt::MotifHints(vt::XDisplay(), vt::XWindowOf(d)));
    Later([&d] { vt::SendClose(d); });
  });
  EXPECT_TRUE(asked);
  EXPECT_EQ(file, "");
}

TEST_F(LanguageDialogTest, OkByClickAndByReturnEscapeDoesNothing) {
  std::string clicked = ChooseLanguageFile(kTwo, [](LanguageDialog& dialog) {
    Mapped(dialog);
    Later([&dialog] { vt::ClickControl(dialog.Driver(), kLanguageOk); });
  });
  EXPECT_EQ(clicked, "deutsch.lng");
  std::string keyed = ChooseLanguageFile(kTwo, [](LanguageDialog& dialog) {
    Mapped(dialog);
    Later([&dialog] { vt::PressKeys(dialog.Driver(), {XK_Escape, XK_Return}); });  // no cancel: Escape does nothing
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
