// The wizard's licence page on the screen (under X and under Windows) with
// licences of every length: read to the end with a real key, accepted with a
// real click, and the settings page reached; a licence above the old 8 MB
// limit is no longer skipped; one above the stated limit is reported instead
// of being skipped; long lines wrap and blank lines stay. Screenshots of the
// pages when VELVA_SCREENSHOTS names a folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "installer/wizard/rich_text.h"
#include "installer/wizard/wizard_window.h"
#include "platform/gfx/image.h"
#include "platform/ui/message_box.h"
#include "tests/setup_common/test_environment.h"
#include "tests/support/window_input.h"

using namespace velva::installer;
using namespace velva::installer::control;
using velva::testing::Key;
namespace fs = std::filesystem;

namespace {

// Runs the window's event loop `rounds` times at 0.02 each, so that a click, a key or a page
// change has been handled before the next check reads the window.
void Pump(WizardWindow& window, int rounds = 8) {
  for (int i = 0; i < rounds; ++i) window.Driver().ProcessEvents(0.02);
}

class WizardLicenceTest : public ::testing::Test {
 protected:
  // Without a display the whole test is skipped. The setup.ini written here names no licence, so
  // each test writes its own licence file before calling Open.
  void SetUp() override {
    if (!velva::ui::DisplayAvailable()) GTEST_SKIP() << "no display";
    folder_ = env_.Root() + "/setup/";
    fs::create_directories(folder_);
    Write("setup.ini", "[Info]\nTitel=Velvadeck\nVersion=0.15\n[Settings]\nProgExe=Velvadeck.exe\n");
  }

  // Binary mode keeps the "\r\n" line ends exactly as written on every system, which the expected
  // viewer texts depend on.
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ + name, std::ios::binary) << bytes;
  }

  // This reads the folder as it stands, so every Write of a licence must come before it. The start
  // settings are read before the setup settings, and the texts use the resulting title and
  // version.
  std::unique_ptr<WizardWindow> Open() {
    ReadStartSettings(folder_, settings_);
    ReadSetupSettings(folder_, {}, settings_);
    texts_ = LoadInstallerTexts(folder_, settings_.titel, settings_.version);
    auto window = std::make_unique<WizardWindow>(settings_, texts_, folder_);
    window->Show();
    Pump(*window);
    return window;
  }

  // The assertion fails with the control's id when the control does not exist, instead of letting
  // the click land nowhere.
  void ClickOn(WizardWindow& window, int id) {
    ASSERT_TRUE(window.Driver().Control(id).has_value()) << id;
    velva::testing::ClickControl(window.Driver(), id);
    Pump(window);
  }

  // Saves nothing, and skips the extra pumping, unless the variable is set. The snapshot must be
  // exactly 480 by 335 pixels with a row stride of 480.
  void Screenshot(WizardWindow& window, const std::string& name) {
    const char* dir = std::getenv("VELVA_SCREENSHOTS");
    if (!dir) return;
    Pump(window);
    const std::vector<uint32_t> pixels = window.Snapshot();
    ASSERT_EQ(pixels.size(), 480u * 335u) << name;
    velva::gfx::WritePng(std::string(dir) + "/wizard_" + name + ".png", pixels.data(), 480, 335, 480, false);
  }

  // Reads the licence to its end with End in the viewer, accepts it and goes on.
  void ReadAcceptAndGoOn(WizardWindow& window, const std::string& shot) {
    ClickOn(window, kNext);
    ASSERT_EQ(window.Model().Page(), 2) << "the licence page was skipped";
    const velva::ui::ScreenRect frame = window.Driver().Frame();
    const velva::ui::ScreenRect view = velva::testing::ControlOf(window.Driver(), kLicenceView).rect;
    // The viewer's screen rectangle is made relative to the window frame, and the click lands 40
    // pixels into it. This gives the viewer the focus, so End scrolls the licence and not another
    // control.
    velva::testing::ClickAt(window.Driver(), view.x - frame.x + 40, view.y - frame.y + 40);
    velva::testing::PressKeys(window.Driver(), {Key::End});
    Pump(window);
    const ViewerSight sight = window.Sight(kLicenceView);
    // A scroll offset above this threshold shows the view really travelled far down the text.
    EXPECT_GT(sight.scrolledDown, 65536);
    EXPECT_TRUE(sight.endShown);
    EXPECT_FALSE(sight.scrollsSideways);
    Screenshot(window, shot);
    // Reaching the end of the licence does not enable Next by itself; only the Accept click below
    // does.
    EXPECT_FALSE(velva::testing::ControlOf(window.Driver(), kNext).enabled);
    ClickOn(window, kAccept);
    ClickOn(window, kNext);
    EXPECT_EQ(window.Model().Page(), 3);
  }

  velva::setup::testing::TestEnvironment env_;
  std::string folder_;
  SetupSettings settings_;
  InstallerTexts texts_;
};

// Builds `count` numbered lines, from 1 to `count`, each ending in "\r\n".
std::string Lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i)
    text += "Zeile " + std::to_string(i) + ": Diese Lizenz gilt f\xC3\xBCr jede Kopie der Software "
            "und f\xC3\xBCr alle ihre Teile.\r\n";
  return text;
}

TEST_F(WizardLicenceTest, AFiveThousandLineLicenceIsReadToItsEndAndAccepted) {
  Write("licence.txt", Lines(5000));
  auto window = Open();
  ReadAcceptAndGoOn(*window, "licence_5000_lines_end");
}

TEST_F(WizardLicenceTest, ALicenceAboveTheOldEightMegabyteLimitIsShown) {
  Write("licence.txt", Lines(120000));  // about 10 MB
  // This checks the real size on disk against 9 << 20 = 9437184 bytes, so the test stays above the
  // old limit even if the line text changes length.
  ASSERT_GT(fs::file_size(folder_ + "licence.txt"), size_t{9} << 20);
  auto window = Open();
  EXPECT_FALSE(window->LicenceTooLarge());
  ReadAcceptAndGoOn(*window, "licence_10_mb_end");
}

TEST_F(WizardLicenceTest, LongLinesWrapAndBlankLinesStay) {
  std::string longLine;
  for (int i = 0; i < 60; ++i) longLine += "Wort" + std::to_string(i) + " ";
  // The long line holds 60 words, "Wort0 " to "Wort59 ", each followed by a space. The expected
  // text below has every "\r\n" turned into "\n", keeps the three blank lines and drops the final
  // line end.
  Write("licence.txt", "Erste Zeile\r\n\r\n" + longLine + "\r\n\r\n\r\nLetzte Zeile \xC3\xA4\xC3\xB6\xC3\xBC\r\n");
  auto window = Open();
  ClickOn(*window, kNext);
  ASSERT_EQ(window->Model().Page(), 2);
  EXPECT_EQ(window->ViewerText(kLicenceView),
            "Erste Zeile\n\n" + longLine + "\n\n\nLetzte Zeile \xC3\xA4\xC3\xB6\xC3\xBC");
  const ViewerSight sight = window->Sight(kLicenceView);
  EXPECT_FALSE(sight.scrollsSideways);
  // A freshly shown licence starts at the top.
  EXPECT_EQ(sight.scrolledDown, 0);
}

TEST_F(WizardLicenceTest, AnRtfLicenceKeepsItsParagraphs) {
  Write("licence.rtf", "{\\rtf1\\ansi{\\b Lizenz}\\par\\par Gr\\'fc\\'dfe\\par}");
  auto window = Open();
  ClickOn(*window, kNext);
  ASSERT_EQ(window->Model().Page(), 2);
  EXPECT_EQ(window->ViewerText(kLicenceView), "Lizenz\n\nGr\xC3\xBC\xC3\x9F" "e");
}

TEST_F(WizardLicenceTest, ALicenceAboveTheLimitIsReportedNotSkipped) {
  Write("licence.txt", "x");
  // The file grows to one byte past kMaxRichTextInput, with zero bytes after the "x". Only the
  // report is checked here, not the page flow.
  fs::resize_file(folder_ + "licence.txt", kMaxRichTextInput + 1);
  auto window = Open();
  EXPECT_TRUE(window->LicenceTooLarge());
}

}  // namespace
