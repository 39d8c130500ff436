// The administrator login window on the screen with real clicks and keys
// (under X and under Windows): a refused login shows the error and empties
// both fields while the window stays; an accepted one ends it with the typed
// account and password; Return, Tab and Escape; the close box; the delivered
// German texts fit.
#include "setup_common/login/admin_login.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/message_box.h"
#include "setup_common/ini_file.h"
#include "tests/setup_common/test_environment.h"
// The system's window headers last: their macros would meet our names.
#include "tests/support/window_picture.h"
#include "tests/support/window_input.h"

namespace setup = velva::setup;
namespace ui = velva::ui;
namespace vt = velva::testing;

namespace {

const setup::LoginTexts kEnglish{"Login as administrator", "Username:", "Password:", "Login", "Error - Login",
                                 "Login failed."};

setup::LoginTexts DeliveredGerman() {
  const std::string file = VELVA_TEST_DATA_DIR "/../../packaging/deutsch.lng";
  auto text = [&](const char* group, const char* key) { return setup::ReadIniString(file, group, key); };
  return {text("LoginAdmin", "Window"), text("LoginAdmin", "User"), text("LoginAdmin", "Password"),
          text("Buttons", "Login"),     text("Requester", "RQ7_Titel"), text("Requester", "RQ7_Msg")};
}

// The window on the screen, mapped and drawn.
void Settle(setup::LoginWindow& w) {
  ASSERT_TRUE(vt::ProcessUntil(w.Driver(), [&] { return w.Driver().Shown(); }));
  for (int i = 0; i < 10; ++i) w.Driver().ProcessEvents(0.02);
}

// `action` on the next message box once it is on the screen.
void OnBox(std::function<void(ui::WindowDriver&)> action) {
  ui::WatchMessageBoxes([action](ui::WindowDriver& box) {
    const auto act = action;  // ending the watch destroys this function
    ui::WatchMessageBoxes({});
    for (int i = 0; i < 10; ++i) box.ProcessEvents(0.02);  // mapped and drawn
    act(box);
  });
}

// Every password is wrong. Under X a PAM service of our own in a folder of
// our own decides; the system's logon on Windows cannot be made to refuse
// (under Wine it takes any password), so there a stand-in refuses.
setup::LoginAttempt RefusingAttempt(const setup::testing::TestEnvironment& env) {
#ifdef _WIN32
  (void)env;
  return [](const std::string&, std::string& password) {
    password.assign(password.size(), '\0');
    return setup::LoginOutcome::Refused;
  };
#else
  env.WriteFile("pam.d/velva-test", "auth required pam_deny.so\naccount required pam_permit.so\n");
  velva::os::HelperLaunch neverStarted;  // PAM refuses first, or su is not there
  neverStarted.suProgram = "/nonexistent/su";
  return setup::SystemLoginAttempt({"velva-test", env.Root() + "/pam.d"}, neverStarted);
#endif
}

class LoginWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ui::DisplayAvailable()) GTEST_SKIP() << "no display";
  }
  void TearDown() override { ui::WatchMessageBoxes({}); }
  setup::testing::TestEnvironment env_;
};

TEST_F(LoginWindowTest, RefusedLoginShowsTheErrorEmptiesTheFieldsAndStays) {
  std::vector<std::string> errors;
  setup::LoginWindow window(kEnglish, RefusingAttempt(env_), [&](const std::string& title, const std::string& text) {
    errors.push_back(title + "|" + text);
  });
  bool checked = false;
  bool ok = window.Run([&](setup::LoginWindow& w) {
    Settle(w);
    EXPECT_EQ(w.Driver().Frame().w, 260);
    EXPECT_EQ(w.Driver().Frame().h, 135);
    EXPECT_EQ(w.Driver().Title(), " Login as administrator");
    EXPECT_TRUE(vt::HasCloseBox(w.Driver()));
    EXPECT_TRUE(vt::ControlOf(w.Driver(), setup::kLoginUser).focused);
    w.Type("root", "not the password");
    vt::ClickControl(w.Driver(), setup::kLoginButton);
    ASSERT_TRUE(vt::ProcessUntil(w.Driver(), [&] { return !errors.empty(); }));
    EXPECT_EQ(errors, std::vector<std::string>{"Error - Login|Login failed."});
    EXPECT_EQ(w.UserText(), "");
    EXPECT_EQ(w.PasswordLength(), 0u);
    EXPECT_TRUE(w.Driver().Shown());  // the dialog stays
    checked = true;
    vt::SendClose(w.Driver());
  });
  EXPECT_TRUE(checked);
  EXPECT_FALSE(ok);
}

TEST_F(LoginWindowTest, AcceptedLoginEndsTheDialogWithTheTypedAccount) {
  std::string seenUser, seenPassword;
  setup::LoginAttempt attempt = [&](const std::string& user, std::string& password) {
    seenUser = user;
    seenPassword = password;
    password.assign(password.size(), '\0');
    return setup::LoginOutcome::Accepted;
  };
  setup::LoginWindow window(kEnglish, attempt, {});
  bool ok = window.Run([&](setup::LoginWindow& w) {
    Settle(w);
    w.Type("admin", "s3cret äöü");
    vt::ClickControl(w.Driver(), setup::kLoginButton);
    vt::ProcessUntil(w.Driver(), [&] { return !w.Driver().Shown(); });
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(seenUser, "admin");
  EXPECT_EQ(seenPassword, "s3cret äöü");
  EXPECT_EQ(window.PasswordLength(), 0u);
}

TEST_F(LoginWindowTest, LoginByKeyboardAndItsErrorBoxByClick) {
  int attempts = 0;
  setup::LoginAttempt attempt = [&](const std::string&, std::string& password) {
    password.assign(password.size(), '\0');
    return ++attempts == 1 ? setup::LoginOutcome::Refused : setup::LoginOutcome::Accepted;
  };
  std::vector<std::string> boxButtons;
  setup::LoginWindow window(kEnglish, attempt, [](const std::string& title, const std::string& text) {
    ui::ShowMessageBox(title, text, ui::BoxIcon::Error);
  });
  bool ok = window.Run([&](setup::LoginWindow& w) {
    Settle(w);
    OnBox([&](ui::WindowDriver& box) {
      for (int id : box.Controls()) boxButtons.push_back(box.Control(id)->label);
      vt::ClickControl(box, 0);
    });
    w.Type("admin", "wrong");
    vt::PressKeys(w.Driver(), {vt::Key::Return});  // in the user field: the default, Login
    ASSERT_TRUE(vt::ProcessUntil(w.Driver(), [&] { return !boxButtons.empty() && attempts == 1; }));
    vt::ProcessUntil(w.Driver(), [&] { return vt::ControlOf(w.Driver(), setup::kLoginUser).focused; });
    EXPECT_TRUE(w.Driver().Shown());
    EXPECT_TRUE(vt::ControlOf(w.Driver(), setup::kLoginUser).focused);
    w.Type("admin", "right");
    vt::PressKeys(w.Driver(), {vt::Key::Tab, vt::Key::Tab});  // to the password field, to Login
    EXPECT_TRUE(vt::ControlOf(w.Driver(), setup::kLoginButton).focused);
    vt::PressKeys(w.Driver(), {vt::Key::Return});
    vt::ProcessUntil(w.Driver(), [&] { return !w.Driver().Shown(); });
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(attempts, 2);
  EXPECT_EQ(boxButtons, std::vector<std::string>{"OK"});

  setup::LoginWindow escaped(kEnglish, attempt, {});
  EXPECT_FALSE(escaped.Run([&](setup::LoginWindow& w) {
    Settle(w);
    vt::PressKeys(w.Driver(), {vt::Key::Escape});
    vt::ProcessUntil(w.Driver(), [&] { return !w.Driver().Shown(); });
  }));
  EXPECT_EQ(attempts, 2);
}

TEST_F(LoginWindowTest, DeliveredGermanTextsFitAndTheErrorBoxSaysThem) {
  const setup::LoginTexts german = DeliveredGerman();
  ASSERT_EQ(german.title, "Als Administrator anmelden");
  std::vector<std::string> unfitting, box;
  setup::LoginWindow window(german, RefusingAttempt(env_), [](const std::string& title, const std::string& text) {
    ui::ShowMessageBox(title, text, ui::BoxIcon::Error);
  });
  window.Run([&](setup::LoginWindow& w) {
    Settle(w);
    for (int id : w.Driver().Controls())
      if (ui::ControlState c = vt::ControlOf(w.Driver(), id); !c.labelFits) unfitting.push_back(c.label);
    EXPECT_EQ(vt::ControlOf(w.Driver(), setup::kLoginPasswordCaption).label, "Kennwort:");
    EXPECT_EQ(vt::ControlOf(w.Driver(), setup::kLoginButton).label, "Anmelden");
    vt::SaveWindowPicture(w.Driver(), "login_de");
    OnBox([&](ui::WindowDriver& b) {
      box = {b.Title(), vt::ControlOf(b, 0).label};
      vt::SaveWindowPicture(b, "login_error_de");
      vt::PressKeys(b, {vt::Key::Return});
    });
    w.Type("Administrator", "falsch");
    vt::ClickControl(w.Driver(), setup::kLoginButton);
    vt::ProcessUntil(w.Driver(), [&] { return !box.empty(); });
    vt::SendClose(w.Driver());
  });
  EXPECT_EQ(unfitting, std::vector<std::string>{});
  EXPECT_EQ(box, (std::vector<std::string>{"Fehler - Anmeldung", "OK"}));
}

}  // namespace
