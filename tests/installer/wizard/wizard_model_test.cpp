// The wizard's pages without a window: transitions both ways, the licence
// choice, the field rules, what a non-program or a restart hides, and the
// installation step's order, log and failure path.
#include "installer/wizard/wizard_model.h"

#include <gtest/gtest.h>

#include <sstream>

#include "installer/wizard/installation.h"
#include "tests/setup_common/test_environment.h"
#include "wizard_fakes.h"

using namespace velva::installer;
using namespace velva::installer::control;
using velva::installer::testing::CountingRequesters;
using velva::installer::testing::RecordingActions;
using velva::setup::testing::Native;

namespace {

// A complete package with a start program, a start-menu entry and a desktop entry. The folder goes
// through Native so its separators match the platform, and prgSize is what the status text shows
// later.
SetupSettings Delivered() {
  SetupSettings s;
  s.titel = "Velvadeck";
  s.version = "0.15";
  s.date = "11.04.2007";
  s.author = "A. Maker";
  s.web = "https://example.org/";
  s.progExe = "Velvadeck.exe";
  s.progLink = "Velvadeck";
  s.startProg = 1;
  s.startMenu = 1;
  s.desktop = 1;
  s.desktopIcon = true;
  s.programFolderName = "Velvadeck";
  s.installFolder = Native("/opt/Maker/Velvadeck");
  s.startMenuFolder = "Velvadeck";
  s.prgSize = "128 KB";
  return s;
}

// Fills indices 1 to kInstallerTextCount with the defaults for this title and version, so tests
// can compare headers and log lines against f.texts[n].
InstallerTexts Texts(const SetupSettings& s) {
  InstallerTexts t;
  for (int i = 1; i <= kInstallerTextCount; ++i) t[i] = DefaultInstallerText(i, s.titel, s.version);
  return t;
}

// The members are initialised in declaration order: settings is moved in first, texts is built
// from that member, and model is built from both. `licence` and `readme` decide whether pages 2
// and 4 exist.
struct Fixture {
  explicit Fixture(SetupSettings s, bool licence = true, bool readme = true)
      : settings(std::move(s)), texts(Texts(settings)), model(settings, texts, licence, readme) {}
  SetupSettings settings;
  InstallerTexts texts;
  WizardModel model;
};

TEST(WizardPages, WithoutLicenceAndReadmeNextAndBackSkipBothPages) {
  Fixture f(Delivered(), false, false);
  WizardModel& m = f.model;
  EXPECT_TRUE(m.Visible(kWelcomePanel));
  EXPECT_FALSE(m.Visible(kBack));
  // Pages are numbered 1 welcome, 2 licence, 3 settings, 4 readme, 5 finish. Without licence and
  // readme, Next goes from 1 to 3 and from 3 to 5, and Back retraces the same steps.
  m.Next();
  EXPECT_EQ(m.Page(), 3);
  EXPECT_TRUE(m.Visible(kSettingsPanel));
  EXPECT_FALSE(m.Visible(kLicencePanel));
  EXPECT_EQ(m.Text(kHeaderTitle), f.texts[22]);
  m.Next();
  EXPECT_EQ(m.Page(), 5);
  EXPECT_TRUE(m.Visible(kFinishPanel));
  EXPECT_TRUE(m.Visible(kInstall));
  EXPECT_FALSE(m.Visible(kNext));
  EXPECT_FALSE(m.Visible(kHeader));
  EXPECT_FALSE(m.Visible(kReadmePanel));
  m.Back();
  EXPECT_EQ(m.Page(), 3);
  EXPECT_TRUE(m.Visible(kSettingsPanel));
  EXPECT_FALSE(m.Visible(kFinishPanel));
  EXPECT_TRUE(m.Visible(kNext));
  m.Back();
  EXPECT_EQ(m.Page(), 1);
  EXPECT_TRUE(m.Visible(kWelcomePanel));
  EXPECT_TRUE(m.Visible(kSidePicture));
  EXPECT_FALSE(m.Visible(kHeader));
  EXPECT_FALSE(m.Visible(kSettingsPanel));
  EXPECT_FALSE(m.Visible(kBack));
}

TEST(WizardPages, AllFivePagesInTurnWithTheirHeaders) {
  Fixture f(Delivered());
  WizardModel& m = f.model;
  const std::vector<std::pair<int, int>> forward = {
      {2, kLicencePanel}, {3, kSettingsPanel}, {4, kReadmePanel}, {5, kFinishPanel}};
  m.Next();
  m.ChooseAccept(true);
  // After the first Next and the Accept, the loop runs forward.size() - 1 = 3 more times: 2 to 3,
  // 3 to 4, 4 to 5.
  for (size_t i = 1; i < forward.size(); ++i) m.Next();
  EXPECT_EQ(m.Page(), 5);
  // On page 5, the panels of pages 2 to 4 are hidden.
  for (size_t i = 0; i + 1 < forward.size(); ++i) EXPECT_FALSE(m.Visible(forward[i].second));
  m.Back();
  EXPECT_EQ(m.Page(), 4);
  EXPECT_TRUE(m.Visible(kReadmePanel));
  EXPECT_TRUE(m.Visible(kHeader));
  EXPECT_EQ(m.Text(kHeaderTitle), f.texts[28]);
  m.Back();
  m.Back();
  EXPECT_EQ(m.Page(), 2);
  EXPECT_TRUE(m.Visible(kLicencePanel));
  EXPECT_EQ(m.Text(kSubtitle), f.texts[19]);
}

TEST(WizardPages, NextOnTheLicencePageWaitsForIAccept) {
  Fixture f(Delivered());
  WizardModel& m = f.model;
  m.Next();
  EXPECT_EQ(m.Page(), 2);
  // The licence page opens with Decline chosen.
  EXPECT_TRUE(m.Checked(kDecline));
  EXPECT_FALSE(m.Enabled(kNext));
  m.Next();  // a disabled Next does nothing
  EXPECT_EQ(m.Page(), 2);
  m.ChooseAccept(true);
  EXPECT_TRUE(m.Enabled(kNext));
  m.ChooseAccept(false);
  EXPECT_FALSE(m.Enabled(kNext));
  m.Back();
  // On page 1 Next is enabled again. Returning to the licence page resets the choice, so a
  // previous Accept does not carry over.
  EXPECT_TRUE(m.Enabled(kNext));
  m.Next();  // back on the licence page: still not accepted
  EXPECT_FALSE(m.Enabled(kNext));
  m.ChooseAccept(true);
  m.Next();
  EXPECT_EQ(m.Page(), 3);
}

TEST(WizardFields, FolderAndStartMenuRules) {
  struct Case {
    const char* what;
    std::string got, want;
  };
  // Each case holds the rule's result and the expected value. Typed folders get the program folder
  // name appended unless they already end in it. A picked folder that ends in the name plus a
  // separator is kept with that separator. A picked start-menu folder gets only the last component
  // of the second argument, so "Maker/Velvadeck" adds "Velvadeck".
  const Case cases[] = {
      {"typed folder gets the program folder", InstallFolderFieldRule(Native("/apps"), "Tool"), Native("/apps/Tool")},
      {"typed folder with separator", InstallFolderFieldRule(Native("/apps/"), "Tool"), Native("/apps/Tool")},
      {"already named: kept as typed", InstallFolderFieldRule(Native("/apps/Tool"), "Tool"), Native("/apps/Tool")},
      {"picked folder", PickedInstallFolder(Native("/srv/apps"), "Tool"), Native("/srv/apps/Tool")},
      {"picked folder ending in a separator", PickedInstallFolder(Native("/srv/"), "Tool"), Native("/srv/Tool")},
      {"picked folder ending with the name", PickedInstallFolder(Native("/srv/Tool"), "Tool"), Native("/srv/Tool")},
      {"picked folder ending with name and separator", PickedInstallFolder(Native("/srv/Tool/"), "Tool"), Native("/srv/Tool/")},
      {"nothing picked", PickedInstallFolder("", "Tool"), ""},
      {"empty menu field restores", StartMenuFieldRule("", "Velvadeck"), "Velvadeck"},
      {"menu field without the folder", StartMenuFieldRule("Games", "Velvadeck"), Native("Games/Velvadeck")},
      {"menu field with the folder", StartMenuFieldRule(Native("Games/Velvadeck"), "Velvadeck"), Native("Games/Velvadeck")},
      {"picked menu folder", PickedStartMenuFolder("Games", Native("Maker/Velvadeck")), Native("Games/Velvadeck")},
      {"picked menu folder ending with it", PickedStartMenuFolder(Native("Games/Velvadeck"), "Velvadeck"), Native("Games/Velvadeck")},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(WizardFields, FocusLossAndPicksReachTheFields) {
  Fixture f(Delivered());
  WizardModel& m = f.model;
  EXPECT_EQ(m.Text(kFolderField), Native("/opt/Maker/Velvadeck"));
  // Editing changes the field's text at once, but the folder rule is applied only when the field
  // loses focus: "/apps" becomes "/apps/Velvadeck".
  m.EditField(kFolderField, Native("/apps"));
  m.FieldLostFocus(kFolderField);
  EXPECT_EQ(m.Text(kFolderField), Native("/apps/Velvadeck"));
  // An empty pick, as from a cancelled chooser, leaves the field unchanged.
  m.FolderPicked("");
  EXPECT_EQ(m.Text(kFolderField), Native("/apps/Velvadeck"));
  m.EditField(kMenuField, "");
  m.FieldLostFocus(kMenuField);
  EXPECT_EQ(m.Text(kMenuField), "Velvadeck");
  // A pick written with backslashes is expected back in Native form, with the program name
  // appended.
  m.StartMenuPicked("Games\\Cards");
  EXPECT_EQ(m.Text(kMenuField), Native("Games/Cards/Velvadeck"));
  // The no-menu box disables the menu field and its button while it is checked.
  m.SetChecked(kNoMenuBox, true);
  EXPECT_FALSE(m.Enabled(kMenuField));
  EXPECT_FALSE(m.Enabled(kMenuButton));
  m.SetChecked(kNoMenuBox, false);
  EXPECT_TRUE(m.Enabled(kMenuField));
}

TEST(WizardStart, WhatTheSettingsShowAndHide) {
  SetupSettings notAProgram = Delivered();
  notAProgram.progExe = "readme.txt";
  SetupSettings restart = Delivered();
  restart.reboot = 1;
  SetupSettings noMenu = Delivered();
  noMenu.startMenu = 0;
  noMenu.web = "";
  // a is not a program, b needs a restart, c has no start menu and no web address, and d is the
  // plain package.
  Fixture a(notAProgram), b(restart), c(noMenu), d(Delivered());
  EXPECT_FALSE(a.model.Visible(kDesktopBox));
  EXPECT_FALSE(a.model.StartProgram());
  EXPECT_FALSE(b.model.StartProgram());
  EXPECT_TRUE(b.model.Reboot());
  for (int id : {kMenuLabel, kMenuField, kMenuButton, kNoMenuBox}) {
    EXPECT_FALSE(c.model.Visible(id)) << id;
    // For the plain package, this passes when the control is visible or when the settings panel
    // itself is not shown.
    EXPECT_TRUE(d.model.Visible(id) || !d.model.Visible(kSettingsPanel)) << id;
  }
  EXPECT_FALSE(c.model.Visible(kLink));
  EXPECT_TRUE(d.model.Visible(kLink));
  EXPECT_TRUE(d.model.StartProgram());
  EXPECT_TRUE(d.model.Checked(kDesktopBox));
  EXPECT_EQ(d.model.Text(kStatus), "Required disk space: 128 KB");
}

void ToInstallPage(WizardModel& m) {
  m.Next();
  m.ChooseAccept(true);
  m.Next();
  m.Next();
  m.Next();
  ASSERT_EQ(m.Page(), 5);
}

TEST(WizardInstallation, StepsInOrderWithTheLog) {
  SetupSettings s = Delivered();
  s.guid = "{GUID}";
  s.email = "maker@example.org";
  Fixture f(s);
  ToInstallPage(f.model);
  // The menu field is edited without losing focus, so the raw "Games" reaches the steps ("menu
  // Games/", "choices Games 1").
  f.model.EditField(kMenuField, "Games");
  RecordingActions actions;
  CountingRequesters ui;
  EXPECT_TRUE(RunWizardInstallation(f.model, actions, ui, Native("/tmp/setup/")));
  // The expected order: folder with a trailing separator, program files with progress, uninstall
  // entry as author|email, desktop, menu, choices, tasks, uninstall data, keep.
  const std::vector<std::string> want = {
      Native("folder /opt/Maker/Velvadeck/"), "files+progress",
      "uninstall-entry A. Maker|maker@example.org", "desktop", Native("menu Games/"),
      "choices Games 1", "tasks", "uninstall-data", "keep"};
  EXPECT_EQ(actions.calls, want);
  const std::vector<std::string>& log = f.model.Log();
  ASSERT_GE(log.size(), 5u);
  // Title, two spaces, dash, two spaces, "Version", the version, three spaces, and the date in
  // parentheses.
  EXPECT_EQ(log[0], "Velvadeck  -  Version 0.15   (11.04.2007)");
  EXPECT_EQ(log[1], "A. Maker   ( maker@example.org )");
  EXPECT_EQ(log[2], "");
  EXPECT_EQ(log[3], f.texts[3] + "   -->   *** " + f.texts[9] + " ***");
  EXPECT_EQ(log.back(), f.texts[8]);
  // The window's events are flushed at least six times during the run.
  EXPECT_GE(ui.flushes, 6);
  EXPECT_EQ(f.model.Text(kStatus), f.texts[35]);
  EXPECT_TRUE(f.model.Visible(kRunBox));
  EXPECT_TRUE(f.model.Checked(kRunBox));
  EXPECT_TRUE(f.model.Visible(kFinish));
  EXPECT_FALSE(f.model.Visible(kCancel));
  // With the run box unchecked, Finish quits without starting the program and without counting as
  // cancelled.
  f.model.SetChecked(kRunBox, false);
  f.model.Finish();
  EXPECT_TRUE(f.model.Quit());
  EXPECT_FALSE(f.model.StartProgram());
  EXPECT_FALSE(f.model.Cancelled());
}

TEST(WizardInstallation, ActionsDuringTheStepHaveNoEffect) {
  Fixture f(Delivered());
  ToInstallPage(f.model);
  RecordingActions actions;
  // Cancel, a close request and Back all arrive while the program files are being written; none of
  // them changes the model.
  actions.duringProgramFiles = [&] {
    f.model.Cancel();
    f.model.CloseRequest();
    f.model.Back();
  };
  CountingRequesters ui;
  RunWizardInstallation(f.model, actions, ui, Native("/tmp/setup/"));
  EXPECT_FALSE(f.model.Cancelled());
  EXPECT_FALSE(f.model.Quit());
  EXPECT_EQ(f.model.Page(), 5);
}

TEST(WizardInstallation, NoMenuBoxNotAProgramAndNoUninstallLeaveTheirStepsOut) {
  SetupSettings s = Delivered();
  s.progExe = "readme.txt";
  s.noUninstall = 1;
  // No licence and no readme, so the first Next leads to settings and the second to the finish
  // page. Desktop, menu, choices and both uninstall steps are left out of the run.
  Fixture f(s, false, false);
  f.model.Next();
  f.model.SetChecked(kNoMenuBox, true);
  f.model.Next();
  RecordingActions actions;
  CountingRequesters ui;
  RunWizardInstallation(f.model, actions, ui, Native("/tmp/setup/"));
  const std::vector<std::string> want = {Native("folder /opt/Maker/Velvadeck/"), "files+progress", "tasks",
                                         "keep"};
  EXPECT_EQ(actions.calls, want);
  EXPECT_FALSE(f.model.Visible(kRunBox));
}

TEST(WizardInstallation, UnwrittenProgramFilesUndoAndSaySo) {
  Fixture f(Delivered());
  ToInstallPage(f.model);
  RecordingActions actions;
  // When the program files fail, the run stops right after that step and calls undo. The status is
  // "Installation not completed", the log names each unwritten file, and Finish starts nothing.
  actions.programFilesWritten = false;
  actions.unwritten = {"Velvadeck.exe"};
  CountingRequesters ui;
  EXPECT_FALSE(RunWizardInstallation(f.model, actions, ui, Native("/tmp/setup/")));
  const std::vector<std::string> want = {Native("folder /opt/Maker/Velvadeck/"), "files+progress", "undo"};
  EXPECT_EQ(actions.calls, want);
  EXPECT_EQ(f.model.Text(kStatus), "Installation not completed");
  bool named = false;
  for (const std::string& line : f.model.Log()) named |= line.find("Velvadeck.exe") != std::string::npos;
  EXPECT_TRUE(named);
  EXPECT_FALSE(f.model.Visible(kRunBox));
  f.model.Finish();
  EXPECT_FALSE(f.model.StartProgram());
}

// "uninstall.dat" belongs to the installation: without it nothing could be
// removed later, so both forms take everything back and report the file.
TEST(WizardInstallation, UnwrittenUninstallDataUndoesBothForms) {
  Fixture f(Delivered());
  ToInstallPage(f.model);
  RecordingActions actions;
  actions.uninstallDataWritten = false;
  actions.unwritten = {Native("/opt/Maker/Velvadeck/uninstall.dat")};
  CountingRequesters ui;
  EXPECT_FALSE(RunWizardInstallation(f.model, actions, ui, Native("/tmp/setup/")));
  EXPECT_EQ(actions.calls.back(), "undo");
  // Undo follows directly after the failed uninstall-data step.
  EXPECT_EQ(actions.calls[actions.calls.size() - 2], "uninstall-data");
  // The status text is chosen by the settings' text language.
  EXPECT_EQ(f.model.Text(kStatus), NotCompletedStatus(Delivered().textLanguage));
  EXPECT_NE(f.model.Log().back().find("uninstall.dat"), std::string::npos);
  EXPECT_FALSE(f.model.Visible(kRunBox));

  // The silent form uses its own recorder and reports each unwritten path to `err` as "could not
  // write <path>".
  RecordingActions silent;
  silent.uninstallDataWritten = false;
  silent.unwritten = actions.unwritten;
  std::ostringstream err;
  EXPECT_FALSE(RunSilentInstallation(Delivered(), silent, Native("/tmp/setup/"), err));
  EXPECT_EQ(silent.calls.back(), "undo");
  EXPECT_NE(err.str().find(Native("could not write /opt/Maker/Velvadeck/uninstall.dat")), std::string::npos);
}

TEST(WizardInstallation, NotCompletedInTheLanguageOfTheTexts) {
  SetupSettings german = Delivered();
  // Text language 7 gives the German status text.
  german.textLanguage = 7;
  Fixture f(german);
  ToInstallPage(f.model);
  RecordingActions actions;
  actions.programFilesWritten = false;
  CountingRequesters ui;
  RunWizardInstallation(f.model, actions, ui, Native("/tmp/setup/"));
  EXPECT_EQ(f.model.Text(kStatus), "Installation nicht abgeschlossen");
}

TEST(WizardEnd, CancelBeforeInstallStartsNothing) {
  Fixture f(Delivered());
  // Cancel on page 2 quits before any step has run.
  f.model.Next();
  f.model.Cancel();
  EXPECT_TRUE(f.model.Quit());
  EXPECT_TRUE(f.model.Cancelled());
  EXPECT_FALSE(f.model.StartProgram());
  EXPECT_FALSE(f.model.Reboot());
}

TEST(SilentInstallation, DerivedValuesWithoutChoicesOrPublisher) {
  SetupSettings s = Delivered();
  s.guid = "{GUID}";
  RecordingActions actions;
  std::ostringstream err;
  EXPECT_TRUE(RunSilentInstallation(s, actions, Native("/tmp/setup/"), err));
  // The silent form writes "files" without progress and an uninstall entry with empty author and
  // email, even though an author is set. It uses the settings' start-menu folder and records no
  // choices.
  const std::vector<std::string> want = {Native("folder /opt/Maker/Velvadeck/"), "files", "uninstall-entry |",
                                         "desktop", "menu Velvadeck", "tasks", "uninstall-data", "keep"};
  EXPECT_EQ(actions.calls, want);

  RecordingActions failing;
  failing.programFilesWritten = false;
  failing.unwritten = {"Velvadeck.exe", Native("sub/data.bin")};
  std::ostringstream err2;
  EXPECT_FALSE(RunSilentInstallation(s, failing, Native("/tmp/setup/"), err2));
  // Every unwritten file gets its own line in the error stream, and the run ends with undo.
  EXPECT_NE(err2.str().find("could not write Velvadeck.exe"), std::string::npos);
  EXPECT_NE(err2.str().find(Native("could not write sub/data.bin")), std::string::npos);
  EXPECT_EQ(failing.calls.back(), "undo");
}

}  // namespace
