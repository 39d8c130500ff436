// The wizard's window on the screen (under X and under Windows): every
// control at its place, the pages in turn through real clicks (Next waits
// for "I accept"), the folder rule on focus loss, a click during the
// installation that does nothing, and a package without licence, readme or
// pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "installer/wizard/installation.h"
#include "platform/os/folder_separator.h"
#include "installer/wizard/wizard_window.h"
#include "platform/gfx/image.h"
#include "platform/ui/message_box.h"
#include "tests/installer/wizard/wizard_fakes.h"
#include "tests/setup_common/test_environment.h"
#include "tests/support/window_input.h"

using namespace velva::installer;
using namespace velva::installer::control;
using velva::installer::testing::CountingRequesters;
using velva::installer::testing::RecordingActions;
using velva::testing::Key;
namespace fs = std::filesystem;

namespace {

velva::ui::ControlState Control(WizardWindow& window, int id) {
  return velva::testing::ControlOf(window.Driver(), id);
}

// The labels, of every control and text of the window, that do not fit (the
// text viewers scroll what they hold: it is no label).
void CollectUnfittingLabels(WizardWindow& window, std::vector<std::string>& out) {
  for (int id : window.Driver().Controls())
    if (velva::ui::ControlState c = Control(window, id); !c.labelFits && id != kLicenceView && id != kReadmeView)
      out.push_back(c.label);
}

void Pump(WizardWindow& window, int rounds = 8) {
  for (int i = 0; i < rounds; ++i) window.Driver().ProcessEvents(0.02);
}

// Whether the window shows a pixel near (r, g, b) inside control `id`.
bool ShowsColour(WizardWindow& window, int id, int r, int g, int b) {
  const std::vector<uint32_t> pixels = window.Snapshot();
  const velva::ui::ScreenRect frame = window.Driver().Frame(), c = Control(window, id).rect;
  for (int y = c.y - frame.y; y < c.y - frame.y + c.h; ++y)
    for (int x = c.x - frame.x; x < c.x - frame.x + c.w; ++x) {
      if (pixels.size() != 480u * 335u || x < 0 || y < 0 || x >= 480 || y >= 335) continue;
      const uint32_t p = pixels[size_t(y) * 480 + size_t(x)];
      if (std::abs(velva::gfx::Red(p) - r) < 24 && std::abs(velva::gfx::Green(p) - g) < 24 &&
          std::abs(velva::gfx::Blue(p) - b) < 24)
        return true;
    }
  return false;
}

struct Box {
  int id, x, y, w, h;
};

// Window coordinates: the panels' controls sit at panel + offset.
const Box kPlaces[] = {
    {kWelcomePanel, 130, 0, 350, 300}, {kWelcomeTitle, 140, 10, 330, 60},
    {kWelcomeText, 140, 80, 330, 120}, {kWelcomeFooter, 140, 245, 330, 45},
    {kSidePicture, 0, 0, 130, 300},    {kHeader, 0, 0, 480, 48},
    {kHeaderTitle, 10, 10, 415, 15},   {kSubtitle, 20, 25, 405, 15},
    {kHeaderIcon, 440, 9, 32, 32},     {kLicencePanel, 0, 50, 480, 250},
    {kLicenceView, 10, 60, 455, 190},  {kAccept, 10, 258, 455, 15},
    {kDecline, 10, 277, 455, 15},      {kSettingsPanel, 0, 50, 480, 250},
    {kFolderLabel, 10, 80, 375, 15},   {kFolderField, 10, 105, 300, 20},
    {kFolderButton, 315, 105, 65, 20}, {kMenuLabel, 10, 165, 375, 15},
    {kMenuField, 10, 190, 175, 20},    {kMenuButton, 190, 190, 65, 20},
    {kNoMenuBox, 10, 215, 370, 15},    {kDesktopBox, 10, 275, 370, 15},
    {kReadmePanel, 0, 50, 480, 250},   {kReadmeView, 10, 60, 455, 225},
    {kFinishPanel, 130, 0, 350, 300},  {kFinishTitle, 140, 15, 330, 50},
    {kFinishHint, 140, 260, 330, 40},  {kStatus, 140, 75, 330, 15},
    {kRunBox, 140, 245, 330, 15},      {kLog, 140, 100, 330, 130},
    {kProgress, 140, 245, 330, 20},    {kLink, 10, 310, 240, 15},
    {kBack, 250, 307, 65, 22},         {kNext, 320, 307, 65, 22},
    {kInstall, 325, 307, 80, 22},      {kCancel, 415, 307, 60, 22},
    {kFinish, 415, 307, 60, 22},
};

class WizardWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!velva::ui::DisplayAvailable()) GTEST_SKIP() << "no display";
    folder_ = env_.Root() + "/setup/";
    fs::create_directories(folder_);
  }

  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ + name, std::ios::binary) << bytes;
  }

  void Delivered() {
    Write("setup.ini",
          "[Info]\nTitel=Velvadeck\nVersion=0.15\nWeb=https://example.org/\nPrgSize=128 KB\n"
          "[Settings]\nDefaultDir=/opt/Maker/Velvadeck\nProgExe=Velvadeck.exe\nBitmap=side.bmp\n"
          "[Task]\nDesktop=1\nStartProg=1\nStartMenu=1\n[StartMenue]\nDefaultDir=Velvadeck\n");
    fs::copy_file(VELVA_TEST_DATA_DIR "/rich_text/licence.rtf", folder_ + "licence.rtf");
    fs::copy_file(VELVA_TEST_DATA_DIR "/pictures/side.bmp", folder_ + "side.bmp");
    fs::copy_file(VELVA_TEST_DATA_DIR "/pictures/header.ico", folder_ + "header.ico");
    Write("readme.txt", "Readme\n");
  }

  // The delivered setup.ini and language file with the test's pictures,
  // licence and readme.
  void DeliveredPackage() {
    Delivered();
    const std::string packaging = VELVA_TEST_DATA_DIR "/../../packaging/";
    for (const char* name : {"setup.ini", "deutsch.lng"}) {
      fs::remove(folder_ + name);  // mingw's copy_file does not overwrite
      fs::copy_file(packaging + name, folder_ + name);
    }
  }

  // `languageFile` "" gives the built-in English texts.
  std::unique_ptr<WizardWindow> Open(const std::string& languageFile = "") {
    ReadStartSettings(folder_, settings_);
    ReadSetupSettings(folder_, {}, settings_);
    texts_ = LoadInstallerTexts(folder_ + languageFile, settings_.titel, settings_.version);
    settings_.textLanguage = languageFile.empty() ? 0 : 7;
    auto window = std::make_unique<WizardWindow>(settings_, texts_, folder_);
    window->Show();
    Pump(*window);
    return window;
  }

  // A real click in the middle of a control.
  void ClickOn(WizardWindow& window, int id) {
    ASSERT_TRUE(window.Driver().Control(id).has_value()) << id;
    velva::testing::ClickControl(window.Driver(), id);
    Pump(window);
  }

  // Install (button 8) runs the installation step with `actions`, flushing
  // the window's events between its steps as the real run does.
  void InstallThrough(WizardWindow& window, RecordingActions& actions) {
    window.install = [this, &window, &actions] {
      struct Flushing : CountingRequesters {
        WizardWindow* w;
        void Flush() override { w->Flush(); }
      } flushing;
      flushing.w = &window;
      RunWizardInstallation(window.Model(), actions, flushing, folder_);
    };
  }

  // A key pressed in the wizard window, as the system delivers it.
  void Press(WizardWindow& window, Key key, bool shift = false) {
    velva::testing::PressKeys(window.Driver(), {key}, shift);
    Pump(window);
  }

  // Saves what the window shows when VELVA_SCREENSHOTS names a folder.
  void Screenshot(WizardWindow& window, const std::string& name) {
    const char* dir = std::getenv("VELVA_SCREENSHOTS");
    if (!dir) return;
    Pump(window);
    const std::vector<uint32_t> pixels = window.Snapshot();
    ASSERT_EQ(pixels.size(), 480u * 335u) << name;
    velva::gfx::WritePng(std::string(dir) + "/wizard_" + name + ".png", pixels.data(), 480, 335, 480, false);
  }

  velva::setup::testing::TestEnvironment env_;
  std::string folder_;
  SetupSettings settings_;
  InstallerTexts texts_;
};

TEST_F(WizardWindowTest, EveryControlAtItsPlace) {
  Delivered();
  auto window = Open();
  EXPECT_EQ(window->Driver().Frame().w, 480);
  EXPECT_EQ(window->Driver().Frame().h, 335);
  EXPECT_EQ(window->Driver().Title(), " Velvadeck 0.15");
  const velva::ui::ScreenRect frame = window->Driver().Frame();
  for (const Box& b : kPlaces) {
    ASSERT_TRUE(window->Driver().Control(b.id).has_value()) << b.id;
    const velva::ui::ScreenRect r = Control(*window, b.id).rect;
    EXPECT_EQ(r.x - frame.x, b.x) << b.id;
    EXPECT_EQ(r.y - frame.y, b.y) << b.id;
    EXPECT_EQ(r.w, b.w) << b.id;
    EXPECT_EQ(r.h, b.h) << b.id;
  }
  EXPECT_TRUE(window->ShowsPicture(kSidePicture));
  EXPECT_TRUE(window->ShowsPicture(kHeaderIcon));
  EXPECT_TRUE(ShowsColour(*window, kLink, 0, 64, 128));
}

TEST_F(WizardWindowTest, PagesInTurnThroughRealClicks) {
  Delivered();
  auto window = Open();
  WizardModel& m = window->Model();
  Screenshot(*window, "1_welcome");
  ClickOn(*window, kNext);
  ASSERT_EQ(m.Page(), 2);
  EXPECT_TRUE(Control(*window, kLicencePanel).visible);
  EXPECT_FALSE(Control(*window, kNext).enabled);
  Screenshot(*window, "2_licence");
  ClickOn(*window, kNext);  // disabled: nothing happens
  EXPECT_EQ(m.Page(), 2);
  ClickOn(*window, kAccept);
  EXPECT_TRUE(Control(*window, kNext).enabled);
  ClickOn(*window, kDecline);
  EXPECT_FALSE(Control(*window, kNext).enabled);
  ClickOn(*window, kAccept);
  ClickOn(*window, kNext);
  ASSERT_EQ(m.Page(), 3);
  Screenshot(*window, "3_settings");

  // The folder field's rule when it loses the focus to the next click.
  ClickOn(*window, kFolderField);
  Press(*window, Key::Home);
  Press(*window, Key::End, true);  // the whole text, replaced by what is typed
  velva::testing::TypeText(window->Driver(), "/srv/apps");
  Pump(*window);
  EXPECT_EQ(window->Model().Text(kFolderField), "/srv/apps");
  ClickOn(*window, kMenuField);
  const std::string withProgram = std::string("/srv/apps") + velva::os::kFolderSeparatorText + "Velvadeck";
  EXPECT_EQ(window->Model().Text(kFolderField), withProgram);
#ifdef _WIN32  // an edit control's text is its label there; FLTK's input has no label
  EXPECT_EQ(Control(*window, kFolderField).label, withProgram);
#endif

  ClickOn(*window, kNext);
  ASSERT_EQ(m.Page(), 4);
  EXPECT_TRUE(Control(*window, kReadmePanel).visible);
  Screenshot(*window, "4_readme");
  ClickOn(*window, kNext);
  ASSERT_EQ(m.Page(), 5);
  EXPECT_TRUE(Control(*window, kInstall).visible);
  EXPECT_FALSE(Control(*window, kNext).visible);
  Screenshot(*window, "5_install");

  // Install: a click on Cancel while the program files are written is dropped.
  RecordingActions actions;
  CountingRequesters ui;
  actions.duringProgramFiles = [&] {
    velva::testing::SystemClick(window->Driver(), 445, 318);
    window->Flush();
  };
  InstallThrough(*window, actions);
  ClickOn(*window, kInstall);
  EXPECT_FALSE(m.Cancelled());
  EXPECT_TRUE(m.Installed());
  EXPECT_TRUE(Control(*window, kFinish).visible);
  EXPECT_FALSE(Control(*window, kCancel).visible);
  EXPECT_TRUE(Control(*window, kRunBox).visible);
  const std::vector<std::string> log = window->LogLines();
  ASSERT_GE(log.size(), 5u);
  EXPECT_EQ(log[0], "Velvadeck  -  Version 0.15");
  Screenshot(*window, "6_finished");
  ClickOn(*window, kRunBox);
  ClickOn(*window, kFinish);
  EXPECT_TRUE(m.Quit());
  EXPECT_FALSE(m.StartProgram());
}

// The side picture is recognised by its content on both systems, whatever the
// file is called: each shows its own colour.
TEST_F(WizardWindowTest, SidePicturesOfEveryFormatAreShown) {
  const struct {
    const char* file;
    int r, g, b;
  } cases[] = {{"picture.png", 0x00, 0xC8, 0x0C},
               {"photo.jpg", 0xFA, 0x00, 0x00},
               {"small.gif", 0x00, 0x00, 0xFF},
               {"png_named.bmp", 0xFF, 0xFF, 0x00}};
  for (const auto& c : cases) {
    fs::copy_file(VELVA_TEST_DATA_DIR "/pictures/" + std::string(c.file), folder_ + c.file);
    Write("setup.ini", std::string("[Info]\nTitel=Tool\n[Settings]\nProgExe=readme.txt\nBitmap=") + c.file + "\n");
    auto window = Open();
    EXPECT_TRUE(window->ShowsPicture(kSidePicture)) << c.file;
    EXPECT_TRUE(ShowsColour(*window, kSidePicture, c.r, c.g, c.b)) << c.file;
  }
}

TEST_F(WizardWindowTest, NoLicenceReadmeOrPicturesSkipsAndShowsNothing) {
  Write("setup.ini", "[Info]\nTitel=Tool\n[Settings]\nProgExe=readme.txt\nBitmap=broken.bmp\n");
  Write("broken.bmp", "BM this is not a bitmap");
  Write("licence.txt", "  \r\n\t\n");  // blanks only: no licence page
  auto window = Open();
  EXPECT_FALSE(window->ShowsPicture(kSidePicture));
  EXPECT_TRUE(window->ShowsPicture(kHeaderIcon));  // the built-in icon
  EXPECT_FALSE(Control(*window, kLink).visible);
  ClickOn(*window, kNext);
  EXPECT_EQ(window->Model().Page(), 3);
  EXPECT_FALSE(Control(*window, kDesktopBox).visible);
  ClickOn(*window, kNext);
  EXPECT_EQ(window->Model().Page(), 5);
  ClickOn(*window, kBack);
  ClickOn(*window, kBack);
  EXPECT_EQ(window->Model().Page(), 1);
  ClickOn(*window, kCancel);
  EXPECT_TRUE(window->Model().Cancelled());
}

TEST_F(WizardWindowTest, DeliveredGermanAndEnglishLabelsFitTheirControls) {
  DeliveredPackage();
  for (const std::string language : {"deutsch.lng", ""}) {
    auto window = Open(language);
    WizardModel& m = window->Model();
    const std::string tag = language.empty() ? "en_" : "de_";
    std::vector<std::string> unfitting;
    CollectUnfittingLabels(*window, unfitting);  // every page's fixed labels
    Screenshot(*window, tag + "page1");
    for (int page = 2; page <= 5; ++page) {
      if (page == 3) ClickOn(*window, kAccept);
      ClickOn(*window, kNext);
      ASSERT_EQ(m.Page(), page);
      CollectUnfittingLabels(*window, unfitting);  // the header and status of each page
      Screenshot(*window, tag + "page" + std::to_string(page));
    }
    RecordingActions actions;
    CountingRequesters ui;
    bool progressShown = false;
    actions.duringProgramFiles = [&] {  // half the files written, as the file copier reports
      m.SetProgress(1, 2);
      window->Flush();
      progressShown = Control(*window, kProgress).visible;
      Screenshot(*window, tag + "installing");
    };
    RunWizardInstallation(m, actions, ui, folder_);
    EXPECT_TRUE(progressShown);
    window->Sync();
    CollectUnfittingLabels(*window, unfitting);
    Screenshot(*window, tag + "finished");
    EXPECT_EQ(unfitting, std::vector<std::string>{}) << (language.empty() ? "English" : language);
    if (!language.empty()) {
      EXPECT_EQ(Control(*window, kNext).label, "Weiter >");
      EXPECT_EQ(Control(*window, kFinish).label, "Beenden");
    }
  }
}

TEST_F(WizardWindowTest, NoCloseBoxAndACloseRequestBeforeInstallIsCancel) {
  Delivered();
  auto window = Open();
  EXPECT_FALSE(velva::testing::HasCloseBox(window->Driver()));
  velva::testing::SendClose(window->Driver());
  Pump(*window);
  EXPECT_TRUE(window->Model().Quit());
  EXPECT_TRUE(window->Model().Cancelled());
  EXPECT_TRUE(window->ClosedByRequest());
}

TEST_F(WizardWindowTest, KeyboardFollowsThePagesDefaultButton) {
  Delivered();
  auto window = Open();
  WizardModel& m = window->Model();
  EXPECT_TRUE(Control(*window, kNext).focused);
  Press(*window, Key::Return);
  ASSERT_EQ(m.Page(), 2);
  EXPECT_TRUE(Control(*window, kAccept).focused);  // Next waits for the choice
  Press(*window, Key::Return);
  EXPECT_EQ(m.Page(), 2);
  EXPECT_TRUE(Control(*window, kAccept).focused);
  Press(*window, Key::Space);
  EXPECT_TRUE(m.Checked(kAccept));
  Press(*window, Key::Return);  // the focus stays on the option: Return is the default's
  ASSERT_EQ(m.Page(), 3);
  EXPECT_TRUE(Control(*window, kNext).focused);
  Press(*window, Key::Tab, true);  // back to "< Back"
  EXPECT_TRUE(Control(*window, kBack).focused);
  Press(*window, Key::Return);  // the focused button, not the default
  ASSERT_EQ(m.Page(), 2);
  EXPECT_TRUE(Control(*window, kNext).focused);
  Press(*window, Key::Return);
  ASSERT_EQ(m.Page(), 3);
  ClickOn(*window, kFolderField);  // Return in a field is the default button's
  Press(*window, Key::Return);
  ASSERT_EQ(m.Page(), 4);
  Press(*window, Key::KeypadEnter);
  ASSERT_EQ(m.Page(), 5);
  EXPECT_TRUE(Control(*window, kInstall).focused);

  RecordingActions actions;
  InstallThrough(*window, actions);
  Press(*window, Key::Return);
  ASSERT_TRUE(m.Installed());
  EXPECT_TRUE(Control(*window, kFinish).focused);
  Press(*window, Key::Escape);  // no Cancel on the last page: nothing happens
  EXPECT_FALSE(m.Quit());
  EXPECT_TRUE(window->Driver().Shown());
  Press(*window, Key::Return);
  EXPECT_TRUE(m.Quit());
  EXPECT_FALSE(m.Cancelled());
}

TEST_F(WizardWindowTest, EscapeIsCancelWhereThePageOffersIt) {
  Delivered();
  for (int pages : {0, 2}) {
    auto window = Open();
    for (int i = 0; i < pages; ++i) {
      ClickOn(*window, kAccept);
      ClickOn(*window, kNext);
    }
    Press(*window, Key::Escape);
    EXPECT_TRUE(window->Model().Quit()) << pages;
    EXPECT_TRUE(window->Model().Cancelled()) << pages;
    EXPECT_FALSE(window->ClosedByRequest()) << pages;
  }
}

}  // namespace
