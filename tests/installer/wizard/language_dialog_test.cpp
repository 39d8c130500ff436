#include "installer/wizard/language_dialog.h"

#include <FL/Fl.H>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ui/display.h"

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

TEST_F(LanguageDialogTest, ClosingTheWindowGivesNoFile) {
  std::string file = ChooseLanguageFile(kTwo, [](LanguageDialog& dialog) {
    Later([&dialog] { dialog.Close(); });
  });
  EXPECT_EQ(file, "");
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
