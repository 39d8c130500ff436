// The installation step in the real wizard under X, driven by real clicks:
// the log's first lines for a package without an author, and a folder that
// cannot be written even after the administrator login, which ends in the
// copy-failure box (its text read, its button clicked).
#include <gtest/gtest.h>  // before the X headers, whose macros it would meet

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <filesystem>
#include <fstream>
#include <functional>

#include "installer/actions/install_session.h"
#include "installer/actions/program_files.h"
#include "installer/wizard/installation.h"
#include "installer/wizard/wizard_requesters.h"
#include "installer/wizard/wizard_window.h"
#include "platform/ui/message_box.h"
#include "tests/installer/package/package_builder.h"
#include "tests/setup_common/test_environment.h"
#include "tests/support/window_input.h"
#include "tests/support/x_clicks.h"

using namespace velva::installer;
using namespace velva::installer::control;
namespace fs = std::filesystem;

namespace {

// Each round waits up to 20 ms for events, so windows get drawn and timeouts such as the Robot's
// tick get to run.
void Pump(int rounds = 8) {
  for (int i = 0; i < rounds; ++i) Fl::wait(0.02);
}

// The real program files with the session's login and messages in the real
// requesters; the later steps do nothing.
class ProgramFilesOnly : public InstallActions {
 public:
  explicit ProgramFilesOnly(InstallSession& session) : session_(session) {}
  void SetInstallFolder(const std::string& folder) override { session_.installFolder = folder; }
  // Runs the real program-files step. Its logins and messages go through the session's ui, which
  // Install points at the real requesters.
  bool InstallProgramFiles(bool withProgress) override {
    return velva::installer::InstallProgramFiles(session_, withProgress);
  }
  // The program-files step fills this list in the session.
  std::vector<std::string> UnwrittenFiles() const override { return session_.unwrittenFiles; }
  void WriteUninstallEntry(const std::string&, const std::string&) override {}
  void CreateDesktopShortcut() override {}
  void CreateStartMenuEntries(const std::string&) override {}
  void WritePreviousChoices(const std::string&, bool) override {}
  void RunUserTasks() override {}
  bool WriteUninstallData() override { return true; }
  void RunScript(const std::string&) override {}
  void Complete(bool) override {}

 private:
  // Held by reference, so the session must outlive these actions; Install keeps it in the fixture.
  InstallSession& session_;
};

// Walks FLTK's list of open windows for the first shown one whose label equals the title exactly.
// Unlabelled windows are skipped.
Fl_Window* ShownWindowTitled(const std::string& title) {
  for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w))
    if (w->shown() && w->label() && title == w->label()) return w;
  return nullptr;
}

// Every label inside `group`, and its first visible button.
void Collect(Fl_Group* group, std::vector<std::string>& labels, Fl_Button*& button) {
  // Depth first in child order. The button found first stays, so a visible button in a later
  // nested group never replaces it.
  for (int i = 0; i < group->children(); ++i) {
    Fl_Widget* child = group->child(i);
    if (child->label()) labels.emplace_back(child->label());
    if (auto* b = dynamic_cast<Fl_Button*>(child); b && !button && b->visible()) button = b;
    if (auto* g = child->as_group()) Collect(g, labels, button);
  }
}

// A close request as the window manager sends it.
void RequestClose(Fl_Window* window) {
  // A ClientMessage of type WM_PROTOCOLS holding WM_DELETE_WINDOW, the same message a window
  // manager sends when the user closes a window.
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = fl_xid(window);
  event.xclient.message_type = XInternAtom(fl_display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(XInternAtom(fl_display, "WM_DELETE_WINDOW", False));
  XSendEvent(fl_display, fl_xid(window), False, NoEventMask, &event);
  // Flushes so the message leaves at once rather than waiting in the X output buffer while a modal
  // loop runs.
  XFlush(fl_display);
}

// Looks at the screen every 100 ms, from whatever event loop runs, and plays
// the user at the login window and the copy-failure box.
struct Robot {
  std::string loginTitle, copyTitle;
  int loginsClosed = 0;
  // Set after a close request and cleared only once the login window is gone. A login still shown
  // while its close is handled is then neither asked to close again nor counted twice.
  bool closing = false;
  std::vector<std::string> copyBoxLabels;

  // An FLTK timeout fires from any running event loop, including the loop of a modal requester.
  void Start() { Fl::add_timeout(0.1, Tick, this); }
  void Stop() { Fl::remove_timeout(Tick, this); }

  static void Tick(void* data) {
    auto* robot = static_cast<Robot*>(data);
    robot->Look();
    // Reschedules itself, so ticking goes on until Stop removes it.
    Fl::repeat_timeout(0.1, Tick, data);
  }

  void Look() {
    Fl_Window* login = ShownWindowTitled(loginTitle);
    if (login && !closing) {
      ++loginsClosed;
      closing = true;
      RequestClose(login);
    }
    // While a login is shown nothing else is looked at.
    if (login) return;
    closing = false;
    Fl_Window* box = ShownWindowTitled(copyTitle);
    // The box is read and clicked only once: once labels are collected, later ticks leave it
    // alone.
    if (!box || !copyBoxLabels.empty()) return;
    Fl_Button* button = nullptr;
    Collect(box, copyBoxLabels, button);
    // ASSERT in a void function only returns from Look and records the failure.
    ASSERT_NE(button, nullptr);
    // Clicks the middle of the box's first visible button through X, in the box window's
    // coordinates.
    velva::testing::Click(fl_display, fl_xid(box), button->x() + button->w() / 2,
                          button->y() + button->h() / 2);
  }
};

class InstallationWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipped when no X display is available.
    if (!velva::ui::DisplayAvailable()) GTEST_SKIP() << "no X display";
    folder_ = env_.Root() + "/setup/";
    fs::create_directories(folder_);
  }

  // No licence and no readme: Next, Next, Install.
  std::unique_ptr<WizardWindow> Open(const std::string& info, const std::string& installFolder) {
    // Writing no licence and no readme is what keeps the page sequence to Next, Next, Install.
    std::ofstream(folder_ + "setup.ini")
        << "[Info]\n" << info << "\n[Settings]\nDefaultDir=" << installFolder << "\nProgExe=Tool.exe\n"
        << "[Task]\nStartMenu=0\n";
    velva::testing::WriteFile(folder_ + "setup.pck",
                              velva::installer::testing::Carrier({{"Tool.exe", 1, "tool"}}));
    // Reset first so a previous round's settings do not carry over. The texts depend on the title
    // and version that were just read.
    settings_ = SetupSettings{};
    ReadStartSettings(folder_, settings_);
    ReadSetupSettings(folder_, {}, settings_);
    texts_ = LoadInstallerTexts(folder_, settings_.titel, settings_.version);
    auto window = std::make_unique<WizardWindow>(settings_, texts_, folder_);
    // Pumping after Show lets the window appear before clicks are sent to it.
    window->Show();
    Pump();
    return window;
  }

  void ClickOn(WizardWindow& window, int id) {
    ASSERT_TRUE(window.Driver().Control(id).has_value()) << id;
    velva::testing::ClickControl(window.Driver(), id);
    Pump();
  }

  // Install through the real requesters; logins are refused.
  void Install(WizardWindow& window) {
    // Every login attempt is refused with a cleared password, so an administrator login never
    // succeeds.
    WizardRequesters requesters(texts_, [](const std::string&, std::string& password) {
      password.clear();
      return velva::setup::LoginOutcome::Refused;
    });
    requesters.SetWindow(&window);
    session_ = std::make_unique<InstallSession>();
    session_->setupFolder = folder_;
    session_->settings = settings_;
    session_->texts = texts_;
    session_->wizard = true;
    session_->ui = &requesters;
    // Reporting no admin rights makes a failing write offer the login.
    session_->hasAdminRights = [] { return false; };
    ProgramFilesOnly actions(*session_);
    window.install = [&] { RunWizardInstallation(window.Model(), actions, requesters, folder_); };
    ClickOn(window, kNext);
    ClickOn(window, kNext);
    // After two Next clicks the wizard must be on page 5, where the Install control lives.
    ASSERT_EQ(window.Model().Page(), 5);
    ClickOn(window, kInstall);
    Pump();
    // The requesters object is local to this call, so it is detached from the window before it
    // goes away.
    requesters.SetWindow(nullptr);
  }


  velva::setup::testing::TestEnvironment env_;
  std::string folder_;
  SetupSettings settings_;
  InstallerTexts texts_;
  std::unique_ptr<InstallSession> session_;
};

TEST_F(InstallationWindowTest, WithoutAnAuthorTheSecondLogLineCarriesTheFirstOn) {
  struct Case {
    std::string info, line0, line1;
  };
  // Without an author, the second line repeats the first and adds the e-mail in "   ( ... )". With
  // an author, the first line is the bare title and the second is the author with the e-mail.
  const Case cases[] = {
      {"Titel=Tool\nVersion=2.1\nDate=2024-05-01\nEMail=tool@example.org", "Tool  -  Version 2.1   (2024-05-01)",
       "Tool  -  Version 2.1   (2024-05-01)   ( tool@example.org )"},
      {"Titel=Tool\nVersion=2.1", "Tool  -  Version 2.1", "Tool  -  Version 2.1"},
      {"Titel=Tool\nAuthor=A. Maker\nEMail=am@example.org", "Tool", "A. Maker   ( am@example.org )"},
  };
  for (const Case& c : cases) {
    auto window = Open(c.info, env_.Root() + "/programs/Tool");
    Install(*window);
    std::vector<std::string> log = window->LogLines();
    ASSERT_GE(log.size(), 3u) << c.info;
    EXPECT_EQ(log[0], c.line0);
    EXPECT_EQ(log[1], c.line1);
    EXPECT_EQ(log[2], "");
    EXPECT_TRUE(window->Model().Installed()) << c.info;
  }
}

TEST_F(InstallationWindowTest, AFailedLoginEndsInTheCopyFailureBox) {
  // A plain file where the install folder's parent must be makes every attempt to create the
  // folder fail.
  std::ofstream(env_.Root() + "/blocker") << "a file where the installation folder's parent must go";
  auto window = Open("Titel=Tool", env_.Root() + "/blocker/Tool");
  Robot robot;
  // The login window is found by texts_[57] with a leading space, and the copy-failure box by
  // texts_[45].
  robot.loginTitle = " " + texts_[57];
  robot.copyTitle = texts_[45];
  robot.Start();
  Install(*window);
  // Pumps up to 20 rounds for the box to be read; each round waits at most 8 × 20 ms.
  for (int i = 0; i < 20 && robot.copyBoxLabels.empty(); ++i) Pump();
  robot.Stop();
  EXPECT_EQ(robot.loginsClosed, 1) << "the login is offered once for the folder and its files";
  EXPECT_NE(std::find(robot.copyBoxLabels.begin(), robot.copyBoxLabels.end(), texts_[46]),
            robot.copyBoxLabels.end())
      << "no box with \"" << texts_[46] << "\"";
  // The Robot's click must have closed the box. The installation counts as failed and the folder
  // was never created.
  EXPECT_EQ(ShownWindowTitled(texts_[45]), nullptr) << "its button did not close the box";
  EXPECT_FALSE(window->Model().Installed());
  EXPECT_FALSE(fs::exists(env_.Root() + "/blocker/Tool"));
}

}  // namespace
