// The wizard's licence page under X with licences of every length: read to
// the end with a real key, accepted with a real click, and the settings page
// reached; a licence above the old 8 MB limit is no longer skipped; one above
// the stated limit is reported instead of being skipped. Screenshots of the
// pages when VELVA_SCREENSHOTS names a folder.
#include <gtest/gtest.h>  // before the X headers, whose macros it would meet

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <filesystem>
#include <fstream>

#include "installer/wizard/fltk/rich_text_view.h"
#include "installer/wizard/wizard_window.h"
#include "platform/ui/fltk/window_driver.h"  // the wizard's FLTK widgets, where a test reads them
#include "platform/gfx/image.h"
#include "platform/ui/message_box.h"
#include "tests/setup_common/test_environment.h"
#include "tests/support/window_input.h"
#include "tests/support/x_clicks.h"

using namespace velva::installer;
using namespace velva::installer::control;
namespace fs = std::filesystem;

namespace {

// What the test driver does not show (pictures, colours, the viewers and
// lists, a field's text) is read from the FLTK view itself.
velva::ui::FltkWindowDriver& FltkView(WizardWindow& window) {
  return static_cast<velva::ui::FltkWindowDriver&>(window.Driver());
}
Fl_Widget* WidgetOf(WizardWindow& window, int id) { return FltkView(window).Widget(id); }

void Pump(int rounds = 8) {
  for (int i = 0; i < rounds; ++i) Fl::wait(0.02);
}

class WizardLicenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!velva::ui::DisplayAvailable()) GTEST_SKIP() << "no X display";
    folder_ = env_.Root() + "/setup/";
    fs::create_directories(folder_);
    Write("setup.ini", "[Info]\nTitel=Velvadeck\nVersion=0.15\n[Settings]\nProgExe=Velvadeck.exe\n");
  }

  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ + name, std::ios::binary) << bytes;
  }

  std::unique_ptr<WizardWindow> Open() {
    ReadStartSettings(folder_, settings_);
    ReadSetupSettings(folder_, {}, settings_);
    texts_ = LoadInstallerTexts(folder_, settings_.titel, settings_.version);
    auto window = std::make_unique<WizardWindow>(settings_, texts_, folder_);
    window->Show();
    Pump();
    return window;
  }

  void ClickAt(WizardWindow& window, int x, int y) {
    velva::testing::Click(fl_display, velva::testing::XWindowOf(window.Driver()), x, y);
    Pump();
  }

  void ClickOn(WizardWindow& window, int id) {
    ASSERT_TRUE(window.Driver().Control(id).has_value()) << id;
    velva::testing::ClickControl(window.Driver(), id);
    Pump();
  }

  void PressKey(WizardWindow& window, KeySym key) {
    XEvent event{};
    event.xkey.display = fl_display;
    event.xkey.window = velva::testing::XWindowOf(window.Driver());
    event.xkey.root = DefaultRootWindow(fl_display);
    event.xkey.same_screen = True;
    event.xkey.keycode = XKeysymToKeycode(fl_display, key);
    for (int type : {KeyPress, KeyRelease}) {
      event.xkey.type = type;
      XSendEvent(fl_display, event.xkey.window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask,
                 &event);
    }
    XFlush(fl_display);
    Pump();
  }

  void Screenshot(WizardWindow& window, const std::string& name) {
    const char* dir = std::getenv("VELVA_SCREENSHOTS");
    if (!dir) return;
    Pump();
    FltkView(window).Window()->make_current();
    uchar* rgb = fl_read_image(nullptr, 0, 0, 480, 335);
    if (!rgb) return;
    std::vector<velva::gfx::Pixel> pixels(480 * 335);
    for (size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = velva::gfx::RGBA(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2], 255);
    delete[] rgb;
    velva::gfx::WritePng(std::string(dir) + "/" + name + ".png", pixels.data(), 480, 335, 480, false);
  }

  // Reads the licence to its end with End in the viewer, accepts it and goes on.
  void ReadAcceptAndGoOn(WizardWindow& window, const std::string& shot) {
    ClickOn(window, kNext);
    ASSERT_EQ(window.Model().Page(), 2) << "the licence page was skipped";
    auto* view = static_cast<RichTextView*>(WidgetOf(window, kLicenceView));
    ClickAt(window, view->x() + 40, view->y() + 40);
    PressKey(window, XK_End);
    EXPECT_GT(view->ScrollTop(), 65536);
    EXPECT_GE(view->ScrollTop() + view->h() - 4, view->ContentHeight());
    Screenshot(window, shot);
    EXPECT_FALSE(WidgetOf(window, kNext)->active());
    ClickOn(window, kAccept);
    ClickOn(window, kNext);
    EXPECT_EQ(window.Model().Page(), 3);
  }

  velva::setup::testing::TestEnvironment env_;
  std::string folder_;
  SetupSettings settings_;
  InstallerTexts texts_;
};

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
  ASSERT_GT(fs::file_size(folder_ + "licence.txt"), size_t{9} << 20);
  auto window = Open();
  EXPECT_FALSE(window->LicenceTooLarge());
  ReadAcceptAndGoOn(*window, "licence_10_mb_end");
}

TEST_F(WizardLicenceTest, ALicenceAboveTheLimitIsReportedNotSkipped) {
  Write("licence.txt", "x");
  fs::resize_file(folder_ + "licence.txt", kMaxRichTextInput + 1);
  auto window = Open();
  EXPECT_TRUE(window->LicenceTooLarge());
}

}  // namespace
