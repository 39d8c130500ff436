// The real window under X with real clicks and keys: OK removes and Ready
// ends the run; Cancel leaves everything as it was; the delete-all box is
// offered only where it may be used; Return, Escape and close requests; the
// delivered German texts fit their controls.
#include "uninstaller/uninstall_window.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <fstream>
#include <sstream>

#include "platform/ui/message_box.h"
#include "tests/uninstaller/uninstaller_fixture.h"

// X11 after the test framework: its macros (None, Status) would clash.
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/x.H>

#include "tests/support/fltk_widgets.h"
#include "tests/support/x_clicks.h"

using namespace velva::uninstaller;
using namespace velva::uninstaller::testing;
using velva::testing::CollectUnfitting;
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

  void Key(KeySym key, bool shift = false) {
    velva::testing::PressKey(fl_display, fl_xid(window->Window()), key, shift);
    for (int i = 0; i < 10; ++i) window->Step(0.02);
  }

  std::unique_ptr<UninstallWindow> window;
};

// The [Uninstaller] group of the delivered language file as the [Language]
// lines of "uninstall.dat".
std::string DeliveredGermanLanguageGroup() {
  std::ifstream in(VELVA_TEST_DATA_DIR "/../../packaging/deutsch.lng", std::ios::binary);
  std::string group = "[Language]\r\n", line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') inside = line == "[Uninstaller]";
    else if (inside && !line.empty()) group += line + "\r\n";
  }
  return group;
}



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

TEST_F(WindowTest, ReturnOnOkRemovesEscapeDoesNotEndTheDoneWindow) {
  Open();
  EXPECT_EQ(Fl::focus(), window->OkButton());
  EXPECT_TRUE(velva::testing::AsksForNoCloseBox(
      velva::testing::MotifHints(fl_display, fl_xid(window->Window()))));
  Key(XK_Return);
  WaitFor(UninstallWindow::State::Done);
  EXPECT_FALSE(fs::exists(install + "Velvadeck.exe"));
  EXPECT_EQ(Fl::focus(), window->ReadyButton());
  Key(XK_Escape);  // no Cancel any more
  EXPECT_EQ(static_cast<int>(window->CurrentState()), static_cast<int>(UninstallWindow::State::Done));
  Key(XK_Return);
  WaitFor(UninstallWindow::State::Ended);
  EXPECT_EQ(window->ExitCode(), kExitRemoved);
}

TEST_F(WindowTest, EscapeTabAndCloseRequestsWhileOffering) {
  struct Case {
    std::vector<KeySym> keys;  // none: a close request
    int exitCode;
  };
  const Case cases[] = {{{XK_Escape}, kExitCancelled},
                        {{XK_Tab, XK_Return}, kExitCancelled},  // from OK to Cancel
                        {{}, kExitCancelled}};
  for (const Case& c : cases) {
    Open();
    if (c.keys.empty()) velva::testing::SendCloseRequest(fl_display, fl_xid(window->Window()));
    for (KeySym k : c.keys) Key(k);
    WaitFor(UninstallWindow::State::Ended);
    EXPECT_EQ(window->ExitCode(), c.exitCode) << c.keys.size();
    EXPECT_TRUE(fs::exists(install + "Velvadeck.exe"));
  }
}

TEST_F(WindowTest, DeliveredGermanTextsFitTheirControls) {
  WriteData(DeliveredGermanLanguageGroup());
  // The data file of a German installation is UTF-8 with its mark.
  std::string data = velva::setup::testing::ReadWholeFile(install + "uninstall.dat");
  Write(installRel + "uninstall.dat", "\xEF\xBB\xBF" + data);
  RemovalContext context = MachineRemovalContext(install + "uninstall");
  session = std::make_unique<UninstallerSession>(context, services, prompts, diagnostics);
  ASSERT_EQ(session->Start(false), StartStatus::Ready);
  window = std::make_unique<UninstallWindow>(*session);
  EXPECT_STREQ(window->CancelButton()->label(), "Abbrechen");
  std::vector<std::string> unfitting;
  CollectUnfitting(*window->Window(), unfitting);
  EXPECT_EQ(unfitting, std::vector<std::string>{});
}

TEST_F(WindowTest, RunningProgramWarningHasOneOkButtonThatAClickAnswers) {
  struct Seen {
    std::vector<std::string> labels;
  } seen;
  Fl::add_timeout(0.3, [](void* data) {
    Fl_Window* box = Fl::modal();
    if (!box) return;
    Fl_Button* ok = nullptr;
    for (int i = 0; i < box->children(); ++i) {
      if (auto* b = dynamic_cast<Fl_Button*>(box->child(i))) {
        static_cast<Seen*>(data)->labels.push_back(b->label());
        ok = b;
      }
    }
    if (ok) velva::testing::Click(fl_display, fl_xid(box), ok->x() + ok->w() / 2, ok->y() + ok->h() / 2);
  }, &seen);
  WindowPrompts windowPrompts;
  windowPrompts.Warning("Programm deinstallieren",
                        "Bitte beenden Sie zuerst das Programm 'Velvadeck'!\nKlicken Sie danach auf OK!");
  EXPECT_EQ(seen.labels, std::vector<std::string>{"OK"});
}

}  // namespace
