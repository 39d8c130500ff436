// The install program under X with a licence too large to be shown whole:
// instead of skipping the licence page it says so in a message box, and
// after OK it ends without installing and without its temporary folder.
#include "tests/support/x_program.h"  // first: gtest before the X headers

#include <filesystem>
#include <fstream>
#include <sstream>

#include "installer/wizard/rich_text.h"
#include "tests/setup_common/test_environment.h"
#include "tools/pack/dvpack_cli.h"

namespace fs = std::filesystem;

namespace {

// A press and release of `key` sent to `window`.
void PressKey(Display* display, Window window, KeySym key) {
  XEvent event{};
  event.xkey.display = display;
  event.xkey.window = window;
  event.xkey.root = DefaultRootWindow(display);
  event.xkey.same_screen = True;
  event.xkey.keycode = XKeysymToKeycode(display, key);
  for (int type : {KeyPress, KeyRelease}) {
    event.xkey.type = type;
    XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
  }
  XFlush(display);
}

TEST(InstallProgramLicence, ALicenceAboveTheLimitEndsSetupWithAMessage) {
  velva::testing::XProgram program;
  if (!program.HasDisplay()) GTEST_SKIP() << "no X display";
  velva::setup::testing::TestEnvironment env;
  const std::string root = env.Root();
  env.WriteFile("program/Velvadeck.exe", "#!/bin/sh\necho game\n");
  env.WriteFile("payload/setup.ini",
                "[Info]\nTitel=Velvadeck\nVersion=0.15\n[Settings]\nProgExe=Velvadeck.exe\n"
                "DefaultDir=%ProgramFiles%\\Maker\\Velvadeck\n");
  // Line after line of text, one byte more than the limit.
  std::string licence;
  while (licence.size() < velva::installer::kMaxRichTextInput)
    licence += "Diese Lizenz ist viel zu lang, um gelesen zu werden.\n";
  licence.resize(velva::installer::kMaxRichTextInput + 1, 'x');
  env.WriteFile("payload/licence.txt", licence);
  licence = {};
  std::ostringstream out, err;
  ASSERT_EQ(velva::pack::RunDvpack({"create", "--store", root + "/payload/setup.pck", root + "/program"},
                                   out, err), 0) << err.str();
  const std::string setup = root + "/setup-velvadeck";
  ASSERT_EQ(velva::pack::RunDvpack({"installer", "--stub", INSTALL_PROGRAM, "--payload",
                                    root + "/payload", "-o", setup}, out, err), 0) << err.str();
  fs::remove_all(root + "/payload");

  const std::string target = root + "/Games/Velvadeck";
  ASSERT_TRUE(program.Start(setup, {"-p:" + target}));
  // The message carries the licence page's title (text 18, here its default).
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  Window box = 0;
  ASSERT_TRUE(velva::testing::XProgram::AwaitCondition(60, [&] {
    box = velva::testing::FindWindowNamed(display, "Licence Agreement");
    return box != 0;
  }));
  EXPECT_EQ(velva::testing::FindWindowNamed(display, " Velvadeck 0.15"), 0u)
      << "no wizard page is shown";
  velva::testing::XProgram::Pause(300);
  PressKey(display, box, XK_Return);
  EXPECT_EQ(program.AwaitExit(20), 1);
  XCloseDisplay(display);
  EXPECT_FALSE(fs::exists(target));
  EXPECT_TRUE(fs::is_empty(root + "/tmp"));
}

}  // namespace
