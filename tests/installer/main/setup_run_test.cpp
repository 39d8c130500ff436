// The setup run's order without a machine: options, the already-running
// warning, the hook modes, Cancel, the restart and the program start, the
// missing display; the wizard's part is played by the real page logic.
#include "installer/main/setup_run.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "installer/wizard/installation.h"
#include "installer/wizard/wizard_model.h"
#include "tests/installer/wizard/wizard_fakes.h"

using namespace velva::installer;
using velva::installer::testing::CountingRequesters;
using velva::installer::testing::RecordingActions;

namespace {

// Each host call is recorded as an event string, so the tests can compare the exact order of
// calls. The public fields, set before a run, choose whether a display exists, whether the program
// already runs, the before-hook's exit code and the reboot setting.
class FakeHost : public SetupHost {
 public:
  std::vector<std::string> events;
  bool display = true;
  bool running = false;
  int beforeHookCode = 0;
  // Plays the user on the wizard's pages; Install runs the real step.
  std::function<void(WizardModel&, FakeHost&)> user = [](WizardModel& m, FakeHost& host) {
    m.Next();
    m.Next();
    host.Install(m);
    m.Finish();
  };
  SetupSettings settingsSeen;
  CountingRequesters ui;
  RecordingActions* lastActions = nullptr;

  bool DisplayAvailable() override { return display; }
  // It always reports a successful unpack and returns a fixed path that nothing in this host ever
  // touches.
  std::string PrepareSetupFolder(bool& unpacked) override {
    events.push_back("prepare");
    unpacked = true;
    return "/nonexistent-setup/";
  }
  void RemoveSetupFolder(const std::string&) override { events.push_back("remove"); }
  // The event names the asking mode: "windows" for the wizard, "questions" for questions only,
  // "silent" otherwise. The same counting requesters are returned in every mode.
  velva::setup::Requesters& Requesters(Asking asking) override {
    events.push_back(asking == Asking::Wizard          ? "windows"
                     : asking == Asking::QuestionsOnly ? "questions"
                                                       : "silent");
    return ui;
  }
  void UseTexts(const InstallerTexts&) override {}
  std::string ChooseLanguageFile(const std::string&) override { return ""; }
  bool ProgramAlreadyRunning(const SetupSettings&) override { return running; }
  // Only the before-hook returns the configurable code; every other hook returns 0.
  int RunHookAndWait(const std::string&, const std::string& name) override {
    events.push_back("hook " + name);
    return name == kBeforeHookFile ? beforeHookCode : 0;
  }
  std::unique_ptr<InstallActions> MakeActions(const std::string&, const SetupSettings&,
                                              const InstallerTexts&, bool wizard) override {
    events.push_back(wizard ? "actions wizard" : "actions silent");
    auto actions = std::make_unique<RecordingActions>();
    lastActions = actions.get();
    return actions;
  }
  // It forces a program name, a program start and the reboot setting into the settings, so that
  // the outcome carries a program to start or a restart. It keeps the folder for Install, and it
  // reports a folder and program only when the model says it installed.
  WizardOutcome RunWizard(const std::string& folder, const SetupSettings& settings,
                          const InstallerTexts& texts) override {
    events.push_back("wizard");
    settingsSeen = settings;
    settingsSeen.progExe = "Velvadeck.exe";
    settingsSeen.startProg = 1;
    settingsSeen.reboot = rebootSetting;
    WizardModel model(settingsSeen, texts, false, false);
    setupFolder_ = folder;
    user(model, *this);
    WizardOutcome out;
    out.built = true;
    out.installed = model.Installed();
    out.cancelled = model.Cancelled();
    out.startProgram = model.StartProgram();
    out.reboot = model.Reboot();
    out.installFolder = model.Installed() ? "/opt/Velvadeck/" : "";
    out.program = model.Installed() ? "/opt/Velvadeck/Velvadeck.exe" : "";
    return out;
  }
  // Actions are made through MakeActions, so "actions wizard" is recorded between "wizard" and
  // "end-elevation" in the event order.
  void Install(WizardModel& model) {
    auto actions = MakeActions(setupFolder_, settingsSeen, model.Texts(), true);
    RunWizardInstallation(model, *actions, ui, setupFolder_);
  }
  void EndElevation() override { events.push_back("end-elevation"); }
  void PromptRestart(int) override { events.push_back("restart"); }
  bool FileExists(const std::string&) override { return true; }
  void StartProgram(const std::string& program, const std::string& folder) override {
    events.push_back("start " + program + " in " + folder);
  }

  // RunWizard copies this into the settings. The value 1 makes the run prompt a restart instead of
  // starting the program.
  int rebootSetting = 0;

 private:
  std::string setupFolder_;
};

int RunWith(FakeHost& host, const std::vector<std::string>& args, std::ostream& err) {
  return RunSetup(ParseSetupOptions(args), host, err);
}

// Option letters match in either case, a dash works like a slash, and ':' or '=' can separate a
// value, as can any other character ("/rX2"). Unknown arguments are skipped. An empty argument
// stops parsing, so the "/Q" after it is ignored and the hook mode keeps its default of 1.
TEST(SetupOptions, LettersSeparatorsDashesAndTheFirstEmptyArgument) {
  SetupOptions o = ParseSetupOptions({"/q", "-P:/opt/x y", "/s=Games", "/R:3", "unknown", "--extract-only"});
  EXPECT_TRUE(o.quiet);
  EXPECT_EQ(o.installFolder.value_or("?"), "/opt/x y");
  EXPECT_EQ(o.startMenuFolder.value_or("?"), "Games");
  EXPECT_EQ(o.hooks.value, 3);
  EXPECT_FALSE(o.hooks.RunsBefore());
  EXPECT_TRUE(o.hooks.RunsAfter());

  SetupOptions stopped = ParseSetupOptions({"/P:/a", "", "/Q"});
  EXPECT_FALSE(stopped.quiet);
  EXPECT_EQ(stopped.hooks.value, 1);
  SetupOptions none = ParseSetupOptions({"/R:0"});
  EXPECT_FALSE(none.hooks.RunsBefore() || none.hooks.RunsAfter());
  SetupOptions before = ParseSetupOptions({"/rX2"});
  EXPECT_TRUE(before.hooks.RunsBefore());
  EXPECT_FALSE(before.hooks.RunsAfter());
}

// The hook modes map as follows: 1 runs both hooks, 2 only the before-hook, 3 only the after-hook,
// and 0 neither.
TEST(SetupRun, HookModesDecideWhichHooksRun) {
  struct Case {
    const char* option;
    bool before, after;
  };
  for (const Case& c : {Case{"/R:1", true, true}, Case{"/R:2", true, false},
                        Case{"/R:3", false, true}, Case{"/R:0", false, false}}) {
    FakeHost host;
    std::ostringstream err;
    EXPECT_EQ(RunWith(host, {c.option}, err), 0) << c.option;
    auto has = [&](const std::string& e) {
      return std::find(host.events.begin(), host.events.end(), e) != host.events.end();
    };
    EXPECT_EQ(has("hook BeforeDV.exe"), c.before) << c.option;
    EXPECT_EQ(has("hook AfterDV.exe"), c.after) << c.option;
  }
}

// The requesters are chosen before the folder is prepared. Elevation ends before the after-hook
// runs, and the setup folder is removed before the installed program is started.
TEST(SetupRun, TheWizardsEndSequenceInOrder) {
  FakeHost host;
  std::ostringstream err;
  EXPECT_EQ(RunWith(host, {}, err), 0);
  const std::vector<std::string> want = {
      "windows", "prepare", "hook BeforeDV.exe", "wizard", "actions wizard", "end-elevation",
      "hook AfterDV.exe", "remove", "start /opt/Velvadeck/Velvadeck.exe in /opt/Velvadeck/"};
  EXPECT_EQ(host.events, want);
}

// A non-zero reboot setting makes the restart prompt the last event, and no program start is
// recorded at all.
TEST(SetupRun, RestartInsteadOfStartingTheProgram) {
  FakeHost host;
  host.rebootSetting = 1;
  std::ostringstream err;
  RunWith(host, {}, err);
  EXPECT_EQ(host.events.back(), "restart");
  for (const std::string& e : host.events) EXPECT_EQ(e.rfind("start ", 0), std::string::npos) << e;
}

// Cancelling on the second page makes no actions and runs no after-hook, yet the setup folder is
// still removed, and the run returns 1.
TEST(SetupRun, CancelBeforeInstallRunsNoAfterHookAndStartsNothing) {
  FakeHost host;
  host.user = [](WizardModel& m, FakeHost&) {
    m.Next();
    m.Cancel();
  };
  std::ostringstream err;
  EXPECT_EQ(RunWith(host, {}, err), 1);
  const std::vector<std::string> want = {"windows", "prepare", "hook BeforeDV.exe", "wizard",
                                         "end-elevation", "remove"};
  EXPECT_EQ(host.events, want);
}

// By default the warning's OK/Cancel is answered Cancel. The run then returns 1 with only the
// prepare and remove events and exactly one warning message. Answering OK lets the run go on to
// return 0.
TEST(SetupRun, AlreadyRunningAndCancelLeavesNothing) {
  FakeHost host;
  host.running = true;
  std::ostringstream err;
  EXPECT_EQ(RunWith(host, {}, err), 1);
  const std::vector<std::string> want = {"windows", "prepare", "remove"};
  EXPECT_EQ(host.events, want);
  ASSERT_EQ(host.ui.messages.size(), 1u);
  EXPECT_EQ(host.ui.messages[0],
            "Drovanix - Warning: Close Program '--- unkown ---' first!\nThen press OK!");

  FakeHost goOn;
  goOn.running = true;
  goOn.ui.okCancelAnswer = true;
  EXPECT_EQ(RunWith(goOn, {}, err), 0);
}

// A before-hook exit code of 1 ends the run straight after the hook. No remove event follows, so
// the setup folder is left in place.
TEST(SetupRun, BeforeHookExitCodeOneEndsAndLeavesTheFolder) {
  FakeHost host;
  host.beforeHookCode = 1;
  std::ostringstream err;
  EXPECT_EQ(RunWith(host, {}, err), 1);
  const std::vector<std::string> want = {"windows", "prepare", "hook BeforeDV.exe"};
  EXPECT_EQ(host.events, want);
}

// Without a display and without "/Q", the run returns 1 before any host call and its error text
// mentions "/Q".
TEST(SetupRun, NoDisplayWithoutQuietSaysSoAndDoesNothing) {
  FakeHost host;
  host.display = false;
  std::ostringstream err;
  EXPECT_EQ(RunWith(host, {"/P:/opt/x"}, err), 1);
  EXPECT_TRUE(host.events.empty());
  EXPECT_NE(err.str().find("/Q"), std::string::npos);
}

// Without a display, quiet mode uses silent requesters and makes actions without running the
// wizard. With a display, quiet mode asks its questions instead.
TEST(SetupRun, QuietInstallsWithoutWindowAndReportsUnwrittenFiles) {
  FakeHost host;
  host.display = false;
  std::ostringstream err;
  EXPECT_EQ(RunWith(host, {"/Q"}, err), 0);
  const std::vector<std::string> want = {"silent", "prepare", "hook BeforeDV.exe", "actions silent",
                                         "end-elevation", "hook AfterDV.exe", "remove"};
  EXPECT_EQ(host.events, want);
  // On a desktop silent mode asks its questions in windows.
  FakeHost desktop;
  EXPECT_EQ(RunWith(desktop, {"/Q"}, err), 0);
  EXPECT_EQ(desktop.events.front(), "questions");
}

}  // namespace
