// The real window under X with real clicks: OK removes and Ready ends the
// run; Cancel leaves everything as it was; the delete-all box is offered only
// where it may be used.
#include "uninstaller/uninstall_window.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ui/message_box.h"
#include "tests/uninstaller/uninstaller_fixture.h"

// X11 after the test framework: its macros (None, Status) would clash.
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/x.H>

#include "tests/support/x_clicks.h"

using namespace velva::uninstaller;
using namespace velva::uninstaller::testing;
using velva::testing::SandboxDifference;
namespace fs = std::filesystem;

namespace {

// A click as the X server delivers it, in the middle of the widget.
void Click(Fl_Widget* widget) {
  velva::testing::Click(fl_display, fl_xid(widget->window()), widget->x() + widget->w() / 2,
                        widget->y() + widget->h() / 2);
}

class WindowTest : public InstalledSandbox {
 protected:
  void SetUp() override {
    InstalledSandbox::SetUp();
    ASSERT_TRUE(velva::ui::DisplayAvailable());
  }

  // Start-up as the program runs it, then the window, shown and mapped.
  void Open() {
    WriteData();
    RemovalContext context = MachineRemovalContext(install + "uninstall");
    session = std::make_unique<UninstallerSession>(context, services, prompts, diagnostics);
    ASSERT_EQ(session->Start(false), StartStatus::Ready);
    window = std::make_unique<UninstallWindow>(*session);
    for (int i = 0; i < 100 && !window->Window()->visible(); ++i) window->Step(0.02);
    ASSERT_TRUE(window->Window()->visible());
    for (int i = 0; i < 10; ++i) window->Step(0.02);
  }

  // Handles events until the window reaches `state` (or a few seconds pass).
  void WaitFor(UninstallWindow::State state) {
    for (int i = 0; i < 200 && window->CurrentState() != state; ++i) window->Step(0.02);
    EXPECT_EQ(static_cast<int>(window->CurrentState()), static_cast<int>(state));
  }

  std::unique_ptr<UninstallWindow> window;
};

TEST_F(WindowTest, OkRemovesAndReadyEnds) {
  Open();
  Fl_Double_Window* w = window->Window();
  EXPECT_EQ(w->w(), 400);
  EXPECT_EQ(w->h(), 200);
  EXPECT_STREQ(w->label(), " Velvadeck");
  EXPECT_TRUE(window->DeleteAllBox()->visible());
  EXPECT_FALSE(window->ReadyButton()->visible());
  EXPECT_TRUE(window->HasIcon());

  Click(window->OkButton());
  WaitFor(UninstallWindow::State::Done);
  EXPECT_FALSE(window->OkButton()->visible());
  EXPECT_FALSE(window->CancelButton()->visible());
  EXPECT_TRUE(window->ReadyButton()->visible());
  EXPECT_TRUE(window->ReadyButton()->active());
  EXPECT_FALSE(window->DeleteAllBox()->active());
  EXPECT_EQ(window->StatusText(), "  Uninstalling completed.");
  EXPECT_FALSE(fs::exists(install + "Velvadeck.exe"));
  EXPECT_FALSE(fs::exists(desktop + "Velvadeck.desktop"));
  EXPECT_TRUE(fs::exists(install + "uninstall.dat")) << "kept until Ready";

  Click(window->ReadyButton());
  WaitFor(UninstallWindow::State::Ended);
  EXPECT_EQ(window->ExitCode(), kExitRemoved);
  EXPECT_FALSE(w->visible());
  EXPECT_FALSE(fs::exists(install));
}

TEST_F(WindowTest, CancelChangesNothing) {
  // The toolkit keeps its own settings in the home folder; they are not ours.
  auto listing = [&] {
    auto all = Listing();
    std::erase_if(all, [](const auto& entry) { return entry.first.rfind("home/.fltk", 0) == 0; });
    return all;
  };
  WriteData();
  const auto before = listing();
  Open();
  Click(window->CancelButton());
  WaitFor(UninstallWindow::State::Ended);
  EXPECT_EQ(window->ExitCode(), kExitCancelled);
  EXPECT_EQ(SandboxDifference(before, listing()), "");
  EXPECT_TRUE(velva::os::RegistryKeyExists(kMachine, kUninstallKey));
}

TEST_F(WindowTest, DeleteAllBoxTakesUserFiles) {
  Write(installRel + "data/saved-game.sav", "mine");
  Open();
  Click(window->DeleteAllBox());
  for (int i = 0; i < 50 && !window->DeleteAllBox()->value(); ++i) window->Step(0.02);
  ASSERT_TRUE(window->DeleteAllBox()->value());
  Click(window->OkButton());
  WaitFor(UninstallWindow::State::Done);
  EXPECT_FALSE(fs::exists(install + "data"));
  EXPECT_FALSE(fs::exists(install + "uninstall"));
}

TEST_F(WindowTest, NoDeleteAllBoxWhenThePackageForbidsIt) {
  Set("NoDelAll", "1");
  Write(installRel + "data/saved-game.sav", "mine");
  Open();
  EXPECT_FALSE(window->DeleteAllBox()->visible());
  Click(window->OkButton());
  WaitFor(UninstallWindow::State::Done);
  EXPECT_TRUE(fs::exists(install + "data/saved-game.sav"));
}

}  // namespace
