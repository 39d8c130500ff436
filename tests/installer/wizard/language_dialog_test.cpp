// The language dialog on the screen (under X and under Windows): its lines,
// OK by click and by Return, Escape doing nothing, a close request giving no
// file and no close box offered.
#include <gtest/gtest.h>  // before the system headers, whose macros it would meet

#include "installer/wizard/language_dialog.h"

#include <string>
#include <vector>

#include "platform/ui/display.h"
#include "tests/support/window_input.h"

using namespace velva::installer;
namespace ui = velva::ui;
namespace vt = velva::testing;
using vt::Key;

namespace {

const std::string kTwo = "deutsch.lng#7|english.lng#9|";

// Handles the dialog's events for a moment: it is mapped and drawn.
void Settle(LanguageDialog& dialog) {
  for (int i = 0; i < 10; ++i) dialog.Driver().ProcessEvents(0.02);
}

class LanguageDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ui::DisplayAvailable()) GTEST_SKIP() << "no display";
  }
};

TEST_F(LanguageDialogTest, ShowsTheLanguagesAndGivesThePickedFile) {
  bool checked = false;
  std::string file = ChooseLanguageFile(kTwo, [&](LanguageDialog& dialog) {
    Settle(dialog);
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_EQ(dialog.Title(), " Drovanix");
    EXPECT_EQ(dialog.Width(), 140);
    EXPECT_EQ(dialog.Height(), 55);
    EXPECT_EQ(dialog.Lines(), (std::vector<std::string>{" deutsch", " english"}));
    EXPECT_EQ(dialog.Selected(), 0);
    EXPECT_TRUE(vt::ControlOf(dialog.Driver(), kLanguageList).focused);
    EXPECT_EQ(vt::ControlOf(dialog.Driver(), kLanguageOk).label, "OK");
    checked = true;
    dialog.Select(1);
    vt::ClickControl(dialog.Driver(), kLanguageOk);
  });
  EXPECT_TRUE(checked);
  EXPECT_EQ(file, "english.lng");
}

TEST_F(LanguageDialogTest, CloseRequestGivesNoFileAndNoCloseBoxIsOffered) {
  bool closeBox = true;
  std::string file = ChooseLanguageFile(kTwo, [&](LanguageDialog& dialog) {
    Settle(dialog);
    closeBox = vt::HasCloseBox(dialog.Driver());
    vt::SendClose(dialog.Driver());
  });
  EXPECT_FALSE(closeBox);
  EXPECT_EQ(file, "");
}

TEST_F(LanguageDialogTest, OkByClickAndByReturnEscapeDoesNothing) {
  struct Case {
    std::vector<Key> keys;  // none: a click on OK
    std::string file;
  };
  const Case cases[] = {{{}, "deutsch.lng"},
                        {{Key::Return}, "deutsch.lng"},
                        {{Key::Escape, Key::Return}, "deutsch.lng"},  // no cancel: Escape does nothing
                        {{Key::Tab, Key::Return}, "deutsch.lng"}};    // Return on the focused OK
  for (const Case& c : cases) {
    std::string keys;
    for (Key k : c.keys) keys += vt::KeyName(k) + " ";
    bool stayed = false;
    std::string file = ChooseLanguageFile(kTwo, [&](LanguageDialog& dialog) {
      Settle(dialog);
      if (c.keys.empty()) vt::ClickControl(dialog.Driver(), kLanguageOk);
      for (Key k : c.keys) {
        vt::PressKeys(dialog.Driver(), {k});
        if (k == Key::Escape) stayed = (Settle(dialog), dialog.IsShown());
      }
    });
    EXPECT_EQ(file, c.file) << keys;
    if (!c.keys.empty() && c.keys.front() == Key::Escape) {
      EXPECT_TRUE(stayed) << keys;
    }
  }
}

TEST_F(LanguageDialogTest, LabelsWithMenuCharactersStayAsTheyAre) {
  LanguageDialog dialog({" a/b", " a/b", " x&y_"});
  EXPECT_EQ(dialog.Lines(), (std::vector<std::string>{" a/b", " a/b", " x&y_"}));
  dialog.Show();
  Settle(dialog);
  dialog.Select(2);
  dialog.PressOk();
  EXPECT_EQ(dialog.Wait(), 2);
  EXPECT_FALSE(dialog.IsShown());
}

}  // namespace
