// The real window with real clicks and keys (under X and under Windows): OK
// removes and Ready ends the run; Cancel leaves everything as it was; the
// delete-all box is offered only where it may be used; Return, Escape and
// close requests; the delivered German texts fit their controls.
#include "uninstaller/uninstall_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ui/message_box.h"
#include "tests/uninstaller/uninstaller_fixture.h"
// The system's window headers last: their macros would meet our names.
#include "tests/support/window_picture.h"
#include "tests/support/window_input.h"

using namespace velva::uninstaller;
using namespace velva::uninstaller::testing;
using velva::testing::SandboxDifference;
namespace fs = std::filesystem;

namespace {

namespace vt = velva::testing;
using velva::ui::ControlState;

class WindowTest : public InstalledSandbox {
 protected:
  void SetUp() override {
    InstalledSandbox::SetUp();
    ASSERT_TRUE(velva::ui::DisplayAvailable());
#ifdef _WIN32
    // The program's folder must be a full Windows path (a sandbox under
    // "/tmp" lies on Wine's drive Z:). Shortcuts belong to the system's own
    // folders on Windows, which a test leaves alone.
    if (!install.empty() && install[0] == '/') install = "Z:" + install;
    std::replace(install.begin(), install.end(), '/', '\\');
    Set("ProgDir", install);
    Set("DesktopIcon", "");
    Set("StartMenu", "");
    startMenu = "";
#endif
  }

  // Start-up as the program runs it, then the window, shown and mapped.
  void Open() {
    WriteData();
    RemovalContext context = MachineRemovalContext(install + "uninstall");
    session = std::make_unique<UninstallerSession>(context, services, prompts, diagnostics);
    ASSERT_EQ(session->Start(false), StartStatus::Ready) << ::testing::PrintToString(prompts.shown);
    window = std::make_unique<UninstallWindow>(*session);
    for (int i = 0; i < 100 && !window->Driver().Shown(); ++i) window->Step(0.02);
    ASSERT_TRUE(window->Driver().Shown());
    for (int i = 0; i < 10; ++i) window->Step(0.02);
  }

  // Handles events until the window reaches `state` (or a few seconds pass).
  void WaitFor(UninstallWindow::State state) {
    for (int i = 0; i < 200 && window->CurrentState() != state; ++i) window->Step(0.02);
    EXPECT_EQ(static_cast<int>(window->CurrentState()), static_cast<int>(state));
  }

  void Key(vt::Key key) {
    vt::PressKeys(window->Driver(), {key});
    for (int i = 0; i < 10; ++i) window->Step(0.02);
  }

  // A click as the system delivers it, in the middle of the control.
  void Click(int id) { vt::ClickControl(window->Driver(), id); }

  ControlState Control(int id) { return vt::ControlOf(window->Driver(), id); }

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
  EXPECT_EQ(window->Driver().Frame().w, 400);
  EXPECT_EQ(window->Driver().Frame().h, 200);
  EXPECT_EQ(window->Driver().Title(), " Velvadeck");
  EXPECT_TRUE(Control(kUninstallDeleteAll).visible);
  EXPECT_FALSE(Control(kUninstallReady).visible);
  EXPECT_TRUE(window->HasIcon());

  Click(kUninstallOk);
  WaitFor(UninstallWindow::State::Done);
  EXPECT_FALSE(Control(kUninstallOk).visible);
  EXPECT_FALSE(Control(kUninstallCancel).visible);
  EXPECT_TRUE(Control(kUninstallReady).visible);
  EXPECT_TRUE(Control(kUninstallReady).enabled);
  EXPECT_FALSE(Control(kUninstallDeleteAll).enabled);
  EXPECT_EQ(window->StatusText(), "  Uninstalling completed.");
  EXPECT_FALSE(fs::exists(install + "Velvadeck.exe"));
#ifndef _WIN32
  EXPECT_FALSE(fs::exists(desktop + "Velvadeck.desktop"));
#endif
  EXPECT_TRUE(fs::exists(install + "uninstall.dat")) << "kept until Ready";

  Click(kUninstallReady);
  WaitFor(UninstallWindow::State::Ended);
  EXPECT_EQ(window->ExitCode(), kExitRemoved);
  EXPECT_FALSE(window->Driver().Shown());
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
  Click(kUninstallCancel);
  WaitFor(UninstallWindow::State::Ended);
  EXPECT_EQ(window->ExitCode(), kExitCancelled);
  EXPECT_EQ(SandboxDifference(before, listing()), "");
  EXPECT_TRUE(velva::os::RegistryKeyExists(kMachine, kUninstallKey));
}

TEST_F(WindowTest, DeleteAllBoxTakesUserFiles) {
  Write(installRel + "data/saved-game.sav", "mine");
  Open();
  Click(kUninstallDeleteAll);
  for (int i = 0; i < 50 && !Control(kUninstallDeleteAll).checked; ++i) window->Step(0.02);
  ASSERT_TRUE(Control(kUninstallDeleteAll).checked);
  Click(kUninstallOk);
  WaitFor(UninstallWindow::State::Done);
  EXPECT_FALSE(fs::exists(install + "data"));
  EXPECT_FALSE(fs::exists(install + "uninstall"));
}

TEST_F(WindowTest, NoDeleteAllBoxWhenThePackageForbidsIt) {
  Set("NoDelAll", "1");
  Write(installRel + "data/saved-game.sav", "mine");
  Open();
  EXPECT_FALSE(Control(kUninstallDeleteAll).visible);
  Click(kUninstallOk);
  WaitFor(UninstallWindow::State::Done);
  EXPECT_TRUE(fs::exists(install + "data/saved-game.sav"));
  vt::SendClose(window->Driver());  // once done, a close request is Ready
  WaitFor(UninstallWindow::State::Ended);
  EXPECT_EQ(window->ExitCode(), kExitRemoved);
}

TEST_F(WindowTest, ReturnOnOkRemovesEscapeDoesNotEndTheDoneWindow) {
  Open();
  EXPECT_TRUE(Control(kUninstallOk).focused);
  EXPECT_FALSE(vt::HasCloseBox(window->Driver()));
  Key(vt::Key::Return);
  WaitFor(UninstallWindow::State::Done);
  EXPECT_FALSE(fs::exists(install + "Velvadeck.exe"));
  EXPECT_TRUE(Control(kUninstallReady).focused);
  Key(vt::Key::Escape);  // no Cancel any more
  EXPECT_EQ(static_cast<int>(window->CurrentState()), static_cast<int>(UninstallWindow::State::Done));
  Key(vt::Key::Return);
  WaitFor(UninstallWindow::State::Ended);
  EXPECT_EQ(window->ExitCode(), kExitRemoved);
}

TEST_F(WindowTest, EscapeTabAndCloseRequestsWhileOffering) {
  struct Case {
    std::vector<vt::Key> keys;  // none: a close request
    int exitCode;
  };
  const Case cases[] = {{{vt::Key::Escape}, kExitCancelled},
                        {{vt::Key::Tab, vt::Key::Return}, kExitCancelled},  // from OK to Cancel
                        {{}, kExitCancelled}};
  for (const Case& c : cases) {
    Open();
    if (c.keys.empty()) vt::SendClose(window->Driver());
    for (vt::Key k : c.keys) Key(k);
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
  vt::ProcessUntil(window->Driver(), [&] { return window->Driver().Shown(); });
  EXPECT_EQ(Control(kUninstallCancel).label, "Abbrechen");
  EXPECT_EQ(Control(kUninstallDeleteAll).label, " Alle(!) Dateien im Verzeichnis löschen (auch eigene Dateien).");
  auto unfitting = [&] {
    std::vector<std::string> labels;
    for (int id : window->Driver().Controls())
      if (ControlState c = Control(id); c.visible && !c.labelFits) labels.push_back(c.label);
    return labels;
  };
  EXPECT_EQ(unfitting(), std::vector<std::string>{});
  vt::SaveWindowPicture(window->Driver(), "uninstall_offering_de");

  Click(kUninstallOk);
  WaitFor(UninstallWindow::State::Done);
  EXPECT_EQ(window->StatusText(), "  Die Deinstallation ist abgeschlossen.");
  EXPECT_EQ(Control(kUninstallReady).label, "Fertig");
  EXPECT_EQ(unfitting(), std::vector<std::string>{});
  vt::SaveWindowPicture(window->Driver(), "uninstall_done_de");
}

TEST_F(WindowTest, RunningProgramWarningHasOneOkButtonThatAClickAnswers) {
  struct Seen {
    std::vector<std::string> labels;
  } seen;
  velva::ui::WatchMessageBoxes([&](velva::ui::WindowDriver& box) {
    for (int i = 0; i < 10; ++i) box.ProcessEvents(0.02);  // mapped and drawn
    for (int id : box.Controls()) seen.labels.push_back(box.Control(id)->label);
    if (!box.Controls().empty()) vt::ClickControl(box, box.Controls().back());
  });
  WindowPrompts windowPrompts;
  windowPrompts.Warning("Programm deinstallieren",
                        "Bitte beenden Sie zuerst das Programm 'Velvadeck'!\nKlicken Sie danach auf OK!");
  velva::ui::WatchMessageBoxes({});
  EXPECT_EQ(seen.labels, std::vector<std::string>{"OK"});
}

}  // namespace
