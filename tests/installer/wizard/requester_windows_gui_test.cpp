// The requesters under X: the login (a wrong password gives the message and
// empty fields, PAM decided by a test service), the start-menu tree (order,
// nesting, preselection, Apply with and without a selection), the
// file-version window (lines, No and Yes, close requests ignored) and the
// wizard's message boxes; every button clicked and pressed from the keyboard.
#include <gtest/gtest.h>  // before the X headers, whose macros it would meet

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Tree.H>
#include <FL/fl_draw.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <filesystem>
#include <fstream>

#include "installer/wizard/language_dialog.h"
#include "installer/wizard/requester_windows.h"
#include "installer/wizard/wizard_requesters.h"
#include "platform/gfx/image.h"
#include "platform/ui/fltk/label_fit.h"
#include "platform/ui/fltk/window_driver.h"  // screenshots of the FLTK windows
#include "platform/ui/message_box.h"
#include "setup_common/login/admin_login.h"
#include "tests/setup_common/test_environment.h"
#include "tests/support/fltk_widgets.h"
#include "tests/support/window_input.h"
#include "tests/support/x_clicks.h"

using namespace velva::installer;
using velva::testing::ButtonLabelled;
using velva::testing::CollectLabels;
using velva::testing::CollectUnfitting;
namespace setup = velva::setup;
namespace os = velva::os;
namespace vt = velva::testing;

namespace {

// Runs `step` from the event loop, as a user's action would arrive.
void Later(std::function<void()> step, double seconds = 0.1) {
  auto* owned = new std::function<void()>(std::move(step));
  Fl::add_timeout(seconds, [](void* data) {
    auto* action = static_cast<std::function<void()>*>(data);
    (*action)();
    delete action;
  }, owned);
}

void ClickAt(Fl_Window* window, int x, int y) {
  velva::testing::Click(fl_display, fl_xid(window), x, y);
}

void KeyIn(Fl_Window* window, KeySym key, bool shift = false) {
  velva::testing::PressKey(fl_display, fl_xid(window), key, shift);
}

void ClickButton(Fl_Window& window, const std::string& label) {
  Fl_Button* b = ButtonLabelled(window, label);
  ASSERT_NE(b, nullptr) << label;
  ClickAt(&window, b->x() + b->w() / 2, b->y() + b->h() / 2);
}

// `action` on the modal window that is up a moment from now: a box or
// requester the code under test opened.
void OnModal(std::function<void(Fl_Window&)> action, double seconds = 0.3) {
  Later([action] {
    Fl_Window* w = Fl::modal();
    ASSERT_NE(w, nullptr);
    action(*w);
  }, seconds);
}

// `action` on the next message box, once it is on the screen.
void OnBox(std::function<void(velva::ui::WindowDriver&)> action) {
  velva::ui::WatchMessageBoxes([action](velva::ui::WindowDriver& box) {
    velva::ui::WatchMessageBoxes({});
    for (int i = 0; i < 10; ++i) box.ProcessEvents(0.02);  // mapped and drawn
    action(box);
  });
}

// The labels of every push button of a window, left to right.
std::vector<std::string> ButtonLabels(Fl_Window& window) {
  std::vector<std::string> labels;
  for (int i = 0; i < window.children(); ++i)
    if (auto* b = dynamic_cast<Fl_Button*>(window.child(i)); b && b->label()) labels.push_back(b->label());
  return labels;
}

InstallerTexts Texts() {
  InstallerTexts t;
  for (int i = 1; i <= kInstallerTextCount; ++i) t[i] = DefaultInstallerText(i, "Velvadeck", "0.15");
  return t;
}

class RequesterWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!velva::ui::DisplayAvailable()) GTEST_SKIP() << "no X display";
  }
  setup::testing::TestEnvironment env_;
  InstallerTexts texts_ = Texts();
};

// A PAM service of our own in a folder of our own: every password is wrong.
os::PamService DenyingService(const setup::testing::TestEnvironment& env) {
  env.WriteFile("pam.d/velva-test", "auth required pam_deny.so\naccount required pam_permit.so\n");
  return {"velva-test", env.Root() + "/pam.d"};
}

TEST_F(RequesterWindowsTest, WrongPasswordGivesTheMessageAndEmptyFields) {
  setup::LoginTexts t{texts_[57], texts_[58], texts_[59], texts_[60], texts_[47], texts_[48]};
  os::HelperLaunch neverStarted;  // PAM refuses first: no helper is started
  neverStarted.suProgram = "/nonexistent/su";
  std::vector<std::string> errors;
  setup::LoginWindow window(t, setup::SystemLoginAttempt(DenyingService(env_), neverStarted),
                            [&](const std::string& title, const std::string& text) {
                              errors.push_back(title + "|" + text);
                            });
  bool checked = false;
  bool ok = window.Run([&](setup::LoginWindow& w) {
    EXPECT_EQ(w.Driver().Frame().w, 260);
    EXPECT_EQ(w.Driver().Frame().h, 135);
    EXPECT_EQ(w.Driver().Title(), " Login as administrator");
    w.Type("root", "not the password");
    Later([&] {
      vt::ClickControl(w.Driver(), setup::kLoginButton);
      Later([&] {
        EXPECT_EQ(errors, std::vector<std::string>{"Error - Login|Login failed."});
        EXPECT_EQ(w.UserText(), "");
        EXPECT_EQ(w.PasswordLength(), 0u);
        EXPECT_TRUE(w.Driver().Shown());  // the dialog stays
        checked = true;
        w.Close();
      }, 0.3);
    });
  });
  EXPECT_TRUE(checked);
  EXPECT_FALSE(ok);
}

TEST_F(RequesterWindowsTest, AcceptedLoginEndsTheDialog) {
  setup::LoginTexts t{texts_[57], texts_[58], texts_[59], texts_[60], texts_[47], texts_[48]};
  std::string seenUser, seenPassword;
  setup::LoginAttempt attempt = [&](const std::string& user, std::string& password) {
    seenUser = user;
    seenPassword = password;
    password.assign(password.size(), '\0');
    return setup::LoginOutcome::Accepted;
  };
  setup::LoginWindow window(t, attempt, {});
  bool ok = window.Run([&](setup::LoginWindow& w) {
    w.Type("admin", "s3cret");
    Later([&] { w.PressLogin(); });
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(seenUser, "admin");
  EXPECT_EQ(seenPassword, "s3cret");
  EXPECT_EQ(window.PasswordLength(), 0u);
}

TEST_F(RequesterWindowsTest, StartMenuTreeNestsSortsPreselectsAndApplies) {
  std::vector<std::string> paths = {"Games", "games/cards", "games", "Foo Bar", "Foo", "Foo/Sub"};
  SortStartMenuFolders(paths);
  StartMenuWindow window(texts_, StartMenuItems(paths), "Foo/Sub/Velvadeck", 0);
  std::vector<std::string> errors;
  window.showError = [&](const std::string& title, const std::string& text) {
    errors.push_back(title + "|" + text);
  };
  std::string picked = window.Run([&](StartMenuWindow& w) {
    EXPECT_EQ(w.Driver().Frame().w, 220);
    EXPECT_EQ(w.Driver().Frame().h, 300);
    EXPECT_EQ(w.Driver().Title(), " Select Directory");
    const std::vector<std::string> shown = {"Foo", "  Sub", "Foo Bar", "Games", "games", "  cards"};
    EXPECT_EQ(w.ShownRows(), shown);
    EXPECT_EQ(w.SelectedPath(), "Foo/Sub");
    w.Select("games/cards");
    Later([&] { vt::ClickControl(w.Driver(), kStartMenuApply); });
  });
  EXPECT_EQ(picked, "games/cards");
  EXPECT_TRUE(errors.empty());

  StartMenuWindow none(texts_, StartMenuItems(paths), "Elsewhere", 0);
  none.showError = window.showError;
  std::string kept = none.Run([&](StartMenuWindow& w) {
    EXPECT_EQ(w.SelectedPath(), "");
    Later([&] { w.PressApply(); });
  });
  EXPECT_EQ(kept, "Elsewhere");
  EXPECT_EQ(errors, std::vector<std::string>{" Select Start Menu Folder|No valid start menu folder."});

  StartMenuWindow closed(texts_, StartMenuItems(paths), "Foo", 0);
  EXPECT_EQ(closed.Run([&](StartMenuWindow& w) { Later([&] { w.Close(); }); }), "");
}

TEST_F(RequesterWindowsTest, FileVersionWindowShowsBothFilesAndWaitsForYesOrNo) {
  const std::string current = env_.WriteFile("current.dll", "no version resource here");
  const std::string offered = VELVA_TEST_DATA_DIR "/version/velvadeck_de.exe";
  FileVersionLines a = FileVersionLinesOf(current, texts_[56]);
  FileVersionLines b = FileVersionLinesOf(offered, texts_[56]);
  EXPECT_EQ(a.description, "--- not available ---");
  EXPECT_EQ(a.language, "--- not available ---");
  EXPECT_EQ(a.version.size(), std::string("2026-01-01  00:00").size()) << a.version;
  EXPECT_NE(b.version.find('.'), std::string::npos) << b.version;

  // Another requester stands in for the wizard as the parent.
  StartMenuWindow parent(texts_, StartMenuItems({"Games"}), "Games", 0);
  bool answer = true, parentLocked = false, parentFreed = false;
  parent.Run([&](StartMenuWindow& p) {
    vt::ProcessUntil(p.Driver(), [&] { return p.Driver().NativeWindow() != 0; });
    FileVersionWindow window(texts_, "velvadeck_de.exe", a, b, velva::ui::WindowHandle(p.Driver().NativeWindow()));
    answer = window.Run([&](FileVersionWindow& w) {
      EXPECT_EQ(w.Driver().Frame().w, 340);
      EXPECT_EQ(w.Driver().Frame().h, 236);
      EXPECT_EQ(w.Driver().Title(), " Copy File  'velvadeck_de.exe'");
      EXPECT_EQ(w.LineText(47), "--- not available ---");
      EXPECT_EQ(w.LineText(54), b.version);
      parentLocked = !vt::ControlOf(p.Driver(), kStartMenuApply).enabled;
      w.Close();  // ignored
      Later([&] {
        EXPECT_TRUE(w.Driver().Shown());
        vt::ClickControl(w.Driver(), kFileVersionNo);
      });
    });
    parentFreed = vt::ControlOf(p.Driver(), kStartMenuApply).enabled;
    p.Close();
  });
  EXPECT_FALSE(answer);
  EXPECT_TRUE(parentLocked);
  EXPECT_TRUE(parentFreed);
  EXPECT_EQ(velva::setup::testing::ReadWholeFile(current), "no version resource here");

  FileVersionWindow again(texts_, "velvadeck_de.exe", a, b, 0);
  EXPECT_TRUE(again.Run([&](FileVersionWindow& w) {
    Later([&] { vt::ClickControl(w.Driver(), kFileVersionYes); });
  }));
}

TEST_F(RequesterWindowsTest, LoginByKeyboardAndItsErrorBoxByClick) {
  setup::LoginTexts t{texts_[57], texts_[58], texts_[59], texts_[60], texts_[47], texts_[48]};
  int attempts = 0;
  setup::LoginAttempt attempt = [&](const std::string&, std::string& password) {
    password.assign(password.size(), '\0');
    return ++attempts == 1 ? setup::LoginOutcome::Refused : setup::LoginOutcome::Accepted;
  };
  std::vector<std::string> boxButtons;
  setup::LoginWindow window(t, attempt, [](const std::string& title, const std::string& text) {
    velva::ui::ShowMessageBox(title, text, velva::ui::BoxIcon::Error);
  });
  bool ok = window.Run([&](setup::LoginWindow& w) {
    w.Type("admin", "wrong");
    Later([&] { vt::PressKeys(w.Driver(), {XK_Return}); });  // in the user field: the default, Login
    OnBox([&](velva::ui::WindowDriver& box) {
      for (int id : box.Controls()) boxButtons.push_back(box.Control(id)->label);
      vt::ClickControl(box, 0);
      Later([&] {
        EXPECT_TRUE(w.Driver().Shown());
        w.Type("admin", "right");
        vt::PressKeys(w.Driver(), {XK_Tab, XK_Tab, XK_Return});  // to the password field, to Login
      });
    });
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(attempts, 2);
  EXPECT_EQ(boxButtons, std::vector<std::string>{"OK"});

  setup::LoginWindow escaped(t, attempt, {});
  EXPECT_FALSE(escaped.Run([&](setup::LoginWindow& w) {
    Later([&] { vt::PressKeys(w.Driver(), {XK_Escape}); });
  }));
}

TEST_F(RequesterWindowsTest, StartMenuTreeByKeyboardAndItsErrorBox) {
  std::vector<std::string> paths = {"Games", "Games/Cards", "Tools"};
  StartMenuWindow window(texts_, StartMenuItems(paths), "Games/Cards/Velvadeck", 0);
  std::string picked = window.Run([&](StartMenuWindow& w) {
    EXPECT_TRUE(vt::ControlOf(w.Driver(), kStartMenuTree).focused);
    Later([&] { vt::PressKeys(w.Driver(), {XK_Return}); });  // Return in the tree is Apply's
  });
  EXPECT_EQ(picked, "Games/Cards");

  StartMenuWindow none(texts_, StartMenuItems(paths), "Elsewhere", 0);
  std::vector<std::string> boxButtons;
  std::string kept = none.Run([&](StartMenuWindow& w) {
    OnBox([&](velva::ui::WindowDriver& box) {
      for (int id : box.Controls()) boxButtons.push_back(box.Control(id)->label);
      vt::PressKeys(box, {XK_Return});
    });
    Later([&] { vt::PressKeys(w.Driver(), {XK_Tab, XK_space}); });  // to Apply, and press it
  });
  EXPECT_EQ(kept, "Elsewhere");
  EXPECT_EQ(boxButtons, std::vector<std::string>{"OK"});

  StartMenuWindow escaped(texts_, StartMenuItems(paths), "Tools", 0);
  EXPECT_EQ(escaped.Run([&](StartMenuWindow& w) { Later([&] { vt::PressKeys(w.Driver(), {XK_Escape}); }); }),
            "");
}

TEST_F(RequesterWindowsTest, FileVersionWindowByKeyboardWithoutCloseBox) {
  FileVersionLines lines{"1.0", "Deutsch", "Spiel"};
  struct Case {
    std::vector<KeySym> keys;
    bool answer;
  };
  const Case cases[] = {{{XK_Return}, true}, {{XK_Tab, XK_Return}, false}, {{XK_Tab, XK_space}, false},
                        {{XK_Escape, XK_Return}, true}};
  for (const Case& c : cases) {
    FileVersionWindow window(texts_, "a.dll", lines, lines, 0);
    std::vector<long> hints;
    bool answer = window.Run([&](FileVersionWindow& w) {
      hints = vt::MotifHints(vt::XDisplay(), vt::XWindowOf(w.Driver()));
      vt::SendCloseRequest(vt::XDisplay(), vt::XWindowOf(w.Driver()));  // ignored
      Later([&w, &c] {
        for (KeySym k : c.keys) vt::PressKey(vt::XDisplay(), vt::XWindowOf(w.Driver()), k);
      });
    });
    EXPECT_EQ(answer, c.answer) << c.keys.size();
    EXPECT_TRUE(velva::testing::AsksForNoCloseBox(hints));
  }
}

TEST_F(RequesterWindowsTest, WizardBoxesAnswerWithTheButtonPressed) {
  InstallerTexts german = texts_;
  german[64] = "Abbrechen";
  german[68] = "Ja";
  german[69] = "Nein";
  WizardRequesters ui(german, {});
  struct Case {
    bool okCancel;
    std::function<void(Fl_Window&)> act;
    bool answer;
  };
  const Case cases[] = {
      {true, [](Fl_Window& b) { ClickButton(b, "OK"); }, true},
      {true, [](Fl_Window& b) { ClickButton(b, "Abbrechen"); }, false},
      {true, [](Fl_Window& b) { KeyIn(&b, XK_Return); }, false},  // Cancel is preselected
      {true, [](Fl_Window& b) { KeyIn(&b, XK_Escape); }, false},
      {true, [](Fl_Window& b) { KeyIn(&b, XK_Tab); KeyIn(&b, XK_Return); }, true},
      {false, [](Fl_Window& b) { ClickButton(b, "Ja"); }, true},
      {false, [](Fl_Window& b) { ClickButton(b, "Nein"); }, false},
      {false, [](Fl_Window& b) { KeyIn(&b, XK_Return); }, true},
      {false, [](Fl_Window& b) { KeyIn(&b, XK_Tab); KeyIn(&b, XK_Return); }, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::vector<std::string> labels;
    OnModal([&](Fl_Window& box) {
      labels = ButtonLabels(box);
      c.act(box);
    });
    bool answer = c.okCancel ? ui.AskOkCancel("Drovanix - Warnung", "Programm beenden!")
                             : ui.AskYesNo("Dateiendung", "Verknuepfen?");
    EXPECT_EQ(answer, c.answer) << "case " << n;
    const std::vector<std::string> want =
        c.okCancel ? std::vector<std::string>{"OK", "Abbrechen"} : std::vector<std::string>{"Ja", "Nein"};
    EXPECT_EQ(labels, want) << "case " << n;
    ++n;
  }
  std::vector<std::string> labels;
  OnModal([&](Fl_Window& box) {
    labels = ButtonLabels(box);
    ClickButton(box, "OK");
  });
  ui.Message("Fehler", "Kein gueltiger Ordner.", setup::MessageIcon::Error);
  EXPECT_EQ(labels, std::vector<std::string>{"OK"});
}

// Saves what `window` shows when VELVA_SCREENSHOTS names a folder.
void Screenshot(Fl_Window& window, const std::string& name) {
  const char* dir = std::getenv("VELVA_SCREENSHOTS");
  if (!dir) return;
  XSync(fl_display, False);
  for (int i = 0; i < 10; ++i) Fl::wait(0.03);
  window.redraw();
  Fl::flush();
  window.make_current();
  uchar* rgb = fl_read_image(nullptr, 0, 0, window.w(), window.h());
  if (!rgb) return;
  std::vector<velva::gfx::Pixel> pixels(size_t(window.w()) * size_t(window.h()));
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = velva::gfx::RGBA(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2], 255);
  delete[] rgb;
  velva::gfx::WritePng(std::string(dir) + "/" + name + ".png", pixels.data(), window.w(), window.h(),
                       window.w(), false);
}

TEST_F(RequesterWindowsTest, DeliveredGermanAndEnglishLabelsFitTheirControls) {
  const InstallerTexts german =
      LoadInstallerTexts(VELVA_TEST_DATA_DIR "/../../packaging/deutsch.lng", "Velvadeck", "0.15");
  ASSERT_EQ(german[63], "Übernehmen");
  const InstallerTexts english = texts_;
  for (const InstallerTexts* t : {&german, &english}) {
    const std::string tag = t == &german ? "de_" : "en_";
    std::vector<std::string> unfitting;
    auto check = [&](Fl_Window& window, const std::string& name) {
      CollectUnfitting(window, unfitting);
      Screenshot(window, tag + name);
    };
    auto checkControls = [&](velva::ui::WindowDriver& window, const std::string& name) {
      for (int id : window.Controls())
        if (velva::ui::ControlState c = *window.Control(id); !c.labelFits) unfitting.push_back(c.label);
      if (auto* fltk = dynamic_cast<velva::ui::FltkWindowDriver*>(&window)) Screenshot(*fltk->Window(), tag + name);
    };
    StartMenuWindow menu(*t, StartMenuItems({"Spiele", "Spiele/Karten"}), "Spiele", 0);
    menu.Run([&](StartMenuWindow& w) {
      checkControls(w.Driver(), "startmenu");
      Later([&] { w.Close(); });
    });
    const FileVersionLines none{"2007-04-11  12:00", (*t)[56], (*t)[56]};
    const FileVersionLines some{"0.15.0.0", "Deutsch (Deutschland)", "Velvadeck Kartenspiele"};
    FileVersionWindow version(*t, "Velvadeck.exe", none, some, 0);
    version.Run([&](FileVersionWindow& w) {
      checkControls(w.Driver(), "fileversion");
      Later([&] { w.PressNo(); });
    });
    setup::LoginWindow login({(*t)[57], (*t)[58], (*t)[59], (*t)[60], (*t)[47], (*t)[48]}, {}, {});
    login.Run([&](setup::LoginWindow& w) {
      checkControls(w.Driver(), "login");
      Later([&] { w.Close(); });
    });
    WizardRequesters boxes(*t, {});
    for (const char* box : {"warning", "question", "error"}) {
      OnModal([&, box](Fl_Window& w) {
        check(w, std::string("box_") + box);
        KeyIn(&w, XK_Return);
      });
      if (box == std::string("warning")) {
        boxes.AskOkCancel((*t)[40], (*t)[41] + "\n" + (*t)[42]);
      } else if (box == std::string("question")) {
        boxes.AskYesNo((*t)[43], (*t)[44]);
      } else {
        boxes.Message((*t)[45], (*t)[46], setup::MessageIcon::Error);
      }
    }
    EXPECT_EQ(unfitting, std::vector<std::string>{}) << tag;
  }
  bool fits = false;
  ChooseLanguageFile("deutsch.lng#7|english.lng#9|", [&](LanguageDialog& dialog) {
    std::vector<std::string> unfitting;
    for (int id : dialog.Driver().Controls())
      if (velva::ui::ControlState c = *dialog.Driver().Control(id); !c.labelFits) unfitting.push_back(c.label);
    if (auto* fltk = dynamic_cast<velva::ui::FltkWindowDriver*>(&dialog.Driver())) Screenshot(*fltk->Window(), "language");
    fits = unfitting.empty();
    Later([&dialog] { dialog.PressOk(); });
  });
  EXPECT_TRUE(fits);
}

TEST_F(RequesterWindowsTest, FolderChooserSpeaksTheTextsLanguage) {
  for (int language : {7, 0}) {
    UseFolderChooserWords(language);
    std::vector<std::string> labels;
    const std::string cancel = language == 7 ? "Abbrechen" : "Cancel";
    bool cancelFits = false;
    OnModal([&](Fl_Window& chooser) {
      CollectLabels(chooser, labels);
      Fl_Button* button = ButtonLabelled(chooser, cancel);
      cancelFits = button && velva::ui::LabelFits(*button);
      ClickButton(chooser, cancel);
    }, 0.5);
    EXPECT_EQ(ChooseFolder("Bitte wählen Sie ein Verzeichnis", env_.Root()), "");
    EXPECT_NE(std::find(labels.begin(), labels.end(), cancel), labels.end());
    EXPECT_TRUE(cancelFits) << cancel;
    if (language == 7) {
      for (const char* english : {"Cancel", "Show:", "Favorites", "Preview", "Filename:"})
        EXPECT_EQ(std::find(labels.begin(), labels.end(), english), labels.end()) << english;
    }
  }
  OnModal([](Fl_Window& chooser) { KeyIn(&chooser, XK_Return); }, 0.5);  // OK: the start folder
  std::string picked = ChooseFolder("Verzeichnis", env_.Root());
  EXPECT_EQ(picked.rfind(env_.Root(), 0), 0u) << picked;
}

}  // namespace
