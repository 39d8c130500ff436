// The install program end to end under X: a package built with the package
// tool, the real program started on it, its wizard driven with pointer
// clicks at the controls' places (welcome, licence accepted, settings,
// readme, Install, Finish), the program files in the chosen folder and the
// temporary setup folder gone. "/Q" on a desktop still asks the tasks'
// questions in their windows; a termination request while the wizard is open
// ends the while-hook and removes the setup folder.
#include "tests/support/x_program.h"  // first: gtest before the X headers

#include <chrono>
#include <filesystem>
#include <sstream>

#include "tests/setup_common/test_environment.h"
#include "tools/pack/dvpack_cli.h"

namespace fs = std::filesystem;
namespace sandbox = velva::setup::testing;

namespace {

class InstallProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!program_.HasDisplay()) GTEST_SKIP() << "no X display";
  }

  // The package: setup.ini, licence, readme, pictures and setup.pck holding
  // the program files, appended to the install program.
  std::string BuildSetupProgram() {
    const std::string root = env_.Root();
    env_.WriteFile("program/Velvadeck.exe", "#!/bin/sh\necho game\n");
    env_.WriteFile("program/data/cards.dat", std::string(5000, 'c'));
    env_.WriteFile("payload/setup.ini",
                   "[Info]\nTitel=Velvadeck\nVersion=0.15\nAuthor=A. Maker\nPrgSize=128 KB\n"
                   "[Settings]\nDefaultDir=%ProgramFiles%\\Maker\\Velvadeck\nProgExe=Velvadeck.exe\n"
                   "Bitmap=side.bmp\n[Task]\nDesktop=0\nStartProg=0\nStartMenu=1\n"
                   "[StartMenue]\nDefaultDir=Velvadeck\n");
    env_.WriteFile("payload/readme.txt", "Velvadeck: five card games.\n");
    fs::copy_file(VELVA_TEST_DATA_DIR "/rich_text/licence.rtf", root + "/payload/licence.rtf");
    fs::copy_file(VELVA_TEST_DATA_DIR "/pictures/side.bmp", root + "/payload/side.bmp");
    std::ostringstream out, err;
    EXPECT_EQ(velva::pack::RunDvpack({"create", root + "/payload/setup.pck", root + "/program"}, out, err), 0)
        << err.str();
    const std::string program = root + "/setup-velvadeck";
    EXPECT_EQ(velva::pack::RunDvpack({"installer", "--stub", INSTALL_PROGRAM, "--payload",
                                      root + "/payload", "-o", program},
                                     out, err),
              0)
        << err.str();
    return program;
  }

  // A small package: `ini` as setup.ini, the payload files (made executable)
  // and one program file, "Tool.exe".
  std::string BuildSmallSetup(const std::string& ini,
                              const std::vector<std::pair<std::string, std::string>>& payload) {
    const std::string root = env_.Root();
    env_.WriteFile("small/program/Tool.exe", "#!/bin/sh\necho tool\n");
    env_.WriteFile("small/payload/setup.ini", ini);
    for (const auto& [name, bytes] : payload)
      fs::permissions(env_.WriteFile("small/payload/" + name, bytes), fs::perms::owner_all);
    std::ostringstream out, err;
    EXPECT_EQ(velva::pack::RunDvpack({"create", root + "/small/payload/setup.pck", root + "/small/program"}, out,
                                     err),
              0)
        << err.str();
    const std::string program = root + "/setup-tool";
    EXPECT_EQ(velva::pack::RunDvpack({"installer", "--stub", INSTALL_PROGRAM, "--payload", root + "/small/payload",
                                      "-o", program},
                                     out, err),
              0)
        << err.str();
    return program;
  }

  // A close request as the window manager sends it.
  static void RequestClose(Display* display, Window w) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    XSendEvent(display, w, False, NoEventMask, &event);
    XFlush(display);
  }

  void Start(const std::string& program, const std::vector<std::string>& args) {
    ASSERT_TRUE(program_.Start(program, args));
  }
  Window AwaitWindow(const std::string& title) { return program_.AwaitWindow(title); }
  void ClickAt(Window w, int x, int y) { program_.ClickAt(w, x, y); }
  int AwaitExit(int seconds, const std::function<void()>& meanwhile = {}) {
    return program_.AwaitExit(seconds, meanwhile);
  }

  std::vector<std::string> TempFolders() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(env_.Root() + "/tmp")) names.push_back(e.path().string());
    return names;
  }

  sandbox::TestEnvironment env_;
  velva::testing::XProgram program_;
};

TEST_F(InstallProgram, WizardInstallsThroughRealClicks) {
  const std::string program = BuildSetupProgram();
  const std::string target = env_.Root() + "/Games/Velvadeck";
  Start(program, {"/P:" + target});
  Window w = AwaitWindow(" Velvadeck 0.15");
  ASSERT_NE(w, 0u) << "the wizard did not appear";
  ClickAt(w, 352, 318);  // Next: the licence
  ClickAt(w, 352, 318);  // Next is disabled until "I accept"
  ClickAt(w, 20, 265);   // I accept
  ClickAt(w, 352, 318);  // Next: the settings
  ClickAt(w, 352, 318);  // Next: the readme
  ClickAt(w, 352, 318);  // Next: the install page
  EXPECT_FALSE(fs::exists(target));
  ClickAt(w, 365, 318);  // Install
  // Finish stands where Cancel stood; clicks before the end are dropped.
  int code = AwaitExit(30, [&] { program_.ClickAt(w, 445, 318); });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(sandbox::ReadWholeFile(target + "/Velvadeck.exe"), "#!/bin/sh\necho game\n");
  EXPECT_EQ(fs::file_size(target + "/data/cards.dat"), 5000u);
  EXPECT_TRUE(TempFolders().empty()) << "the setup folder stayed behind";
}

TEST_F(InstallProgram, CancelOnTheLicencePageInstallsNothing) {
  const std::string program = BuildSetupProgram();
  const std::string target = env_.Root() + "/Games/Velvadeck";
  Start(program, {"-p:" + target});
  Window w = AwaitWindow(" Velvadeck 0.15");
  ASSERT_NE(w, 0u);
  ClickAt(w, 352, 318);  // Next
  ClickAt(w, 445, 318);  // Cancel
  EXPECT_EQ(AwaitExit(10), 1);
  EXPECT_FALSE(fs::exists(target));
  EXPECT_TRUE(TempFolders().empty());
}

TEST_F(InstallProgram, WithoutDisplayItSaysSoUnlessQuiet) {
  const std::string program = BuildSetupProgram();
  const std::string target = env_.Root() + "/Quiet/Velvadeck";
  env_.Unset("DISPLAY");
  Start(program, {"/P:" + target});
  EXPECT_EQ(AwaitExit(10), 1);
  EXPECT_FALSE(fs::exists(target));
  Start(program, {"/Q", "/P:" + target});
  EXPECT_EQ(AwaitExit(10), 0);
  EXPECT_TRUE(fs::exists(target + "/Velvadeck.exe"));
  EXPECT_TRUE(TempFolders().empty());
}

TEST_F(InstallProgram, QuietOnADesktopAsksTheTasksQuestionsInTheirWindows) {
  const std::string target = env_.Root() + "/Games/Tool";
  const std::string program = BuildSmallSetup(
      "[Info]\nTitel=Tool\n[Settings]\nProgExe=Tool.exe\n[Task]\nStartMenu=0\nDesktop=0\n"
      "[UserTask]\nNumber=2\nTask1=5|extra.txt|extra.txt|%InstallDir%\nTask2=10|Tool.exe|vdk|Tool deck|-1||1\n",
      {{"extra.txt", "new"}});
  env_.WriteFile("Games/Tool/extra.txt", "old");
  Display* display = XOpenDisplay(nullptr);
  Start(program, {"/Q", "/P:" + target});
  Window replace = AwaitWindow(" Copy File  'extra.txt'");
  ASSERT_NE(replace, 0u) << "no file-version window";
  ClickAt(replace, 130, 220);  // Yes (100, 210, 60 x 20)
  Window associate = AwaitWindow("Associate File Extension");
  ASSERT_NE(associate, 0u) << "no association question";
  RequestClose(display, associate);  // closed: no association
  EXPECT_EQ(AwaitExit(20), 0);
  EXPECT_EQ(sandbox::ReadWholeFile(target + "/extra.txt"), "new");
  EXPECT_EQ(sandbox::ReadWholeFile(env_.Home() + "/.config/mimeapps.list").find("vdk"), std::string::npos);

  // The already-running warning comes first; closed, it installs nothing.
  fs::remove_all(target);
  fs::create_directories(env_.Root() + "/running");
  fs::copy_file("/bin/sleep", env_.Root() + "/running/Tool.exe");
  velva::testing::XProgram tool;
  ASSERT_TRUE(tool.Start(env_.Root() + "/running/Tool.exe", {"30"}));
  Start(program, {"/Q", "/P:" + target});
  Window warning = AwaitWindow("Drovanix - Warning");
  ASSERT_NE(warning, 0u) << "no already-running warning";
  RequestClose(display, warning);
  EXPECT_EQ(AwaitExit(10), 1);
  EXPECT_FALSE(fs::exists(target));
  EXPECT_TRUE(TempFolders().empty());
  XCloseDisplay(display);
}

TEST_F(InstallProgram, ATerminationWhileTheWizardIsOpenEndsTheWhileHookAndRemovesTheSetupFolder) {
  const std::string pidFile = env_.Root() + "/while.pid";
  const std::string program = BuildSmallSetup(
      "[Info]\nTitel=Tool\n[Settings]\nProgExe=Tool.exe\n",
      {{"WhileDV.exe", "#!/bin/sh\necho $$ > '" + pidFile + "'\nexec sleep 30\n"}});
  Start(program, {});
  ASSERT_NE(AwaitWindow(" Tool"), 0u);
  ASSERT_TRUE(velva::testing::XProgram::AwaitCondition(5, [&] {
    return !sandbox::ReadWholeFile(pidFile).empty();
  }));
  const pid_t hook = std::stoi(sandbox::ReadWholeFile(pidFile));
  auto sent = std::chrono::steady_clock::now();
  program_.Signal(SIGTERM);
  AwaitExit(10);
  EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(3));
  EXPECT_NE(kill(hook, 0), 0) << "the while-hook still runs";
  EXPECT_TRUE(TempFolders().empty());
}

}  // namespace
