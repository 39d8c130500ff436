#include <fstream>
#include <sstream>

#include "game/shell/headless_driver.h"
#include "game/shell/script.h"
#include "shell_fixture.h"

using namespace velva::game::testing;
using namespace velva::game;

namespace {

TEST(Script, ParsesEveryCommand) {
  const ScriptParse parse = ParseScript(
      "# a comment\n\nframes 3\nadvance 250\nmove -5 600\npress\nrelease\nrpress\nrrelease\n"
      "click 10 20\nrclick 1 2\nmenu 101\nescape\nclose\nscreenshot /tmp/a b.png\nstate\n"
      "fault divide\n  frames 0  \r\n");
  ASSERT_EQ(parse.error, "");
  ASSERT_EQ(parse.commands.size(), 16u);
  EXPECT_EQ(parse.commands[0].op, ScriptOp::Frames);
  EXPECT_EQ(parse.commands[0].a, 3);
  EXPECT_EQ(parse.commands[0].line, 3);
  EXPECT_EQ(parse.commands[2].a, -5);
  EXPECT_EQ(parse.commands[2].b, 600);
  EXPECT_EQ(parse.commands[9].op, ScriptOp::MenuChoice);
  EXPECT_EQ(parse.commands[12].text, "/tmp/a b.png");
  EXPECT_EQ(parse.commands[14].op, ScriptOp::Fault);
  EXPECT_EQ(parse.commands[14].text, "divide");
  EXPECT_EQ(parse.commands[15].line, 18);
}

TEST(Script, KeysByNameInAnyCase) {
  const ScriptParse parse =
      ParseScript("key ctrl+z\nkey BackSpace\nkey f1\nkey F2\nkey Ctrl+Q\nkey escape\n");
  ASSERT_EQ(parse.error, "");
  ASSERT_EQ(parse.commands.size(), 6u);
  const HostKey keys[] = {HostKey::CtrlZ, HostKey::Backspace, HostKey::F1, HostKey::F2,
                          HostKey::CtrlQ};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(parse.commands[i].op, ScriptOp::Key) << i;
    EXPECT_EQ(static_cast<HostKey>(parse.commands[i].a), keys[i]) << i;
  }
  EXPECT_EQ(parse.commands[5].op, ScriptOp::Escape) << "escape is the escape command";
}

TEST(Script, BadLinesNameTheirLineNumber) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"frames 1\njump 3\n", "line 2: unknown command 'jump'"},
      {"frames\n", "line 1: 'frames' needs 1 number(s)"},
      {"state\n\nframes x\n", "line 3: bad number 'x'"},
      {"frames -1\n", "line 1: bad number '-1'"},
      {"frames 99999999999999999999\n", "line 1: bad number"},
      {"move 10\n", "line 1: 'move' needs 2 number(s)"},
      {"click 1 2 3\n", "line 1: unexpected '3'"},
      {"screenshot\n", "line 1: 'screenshot' needs an argument"},
      {"menu 1.5\n", "line 1: bad number '1.5'"},
      {"Frames 2\n", "line 1: unknown command 'Frames'"},
      {"key\n", "line 1: 'key' needs an argument"},
      {"frames 1\nkey ctrl+x\n", "line 2: unknown key 'ctrl+x'"},
  };
  for (const Case& c : cases) {
    const ScriptParse parse = ParseScript(c.script);
    EXPECT_EQ(parse.error.rfind(c.error, 0), 0u) << c.script << " gave " << parse.error;
    EXPECT_TRUE(parse.commands.empty());
  }
}

TEST(CommandLine, AutomationSwitchesAndIgnoredArguments) {
  const char* full[] = {"velvadeck", "--headless", "--seed", "42", "--script", "s.txt", "extra"};
  DriverOptions o = ParseCommandLine(7, full);
  EXPECT_EQ(o.error, "");
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.seeded);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.script, "s.txt");

  const char* plain[] = {"velvadeck", "whatever", "-x"};
  o = ParseCommandLine(3, plain);
  EXPECT_EQ(o.error, "");
  EXPECT_FALSE(o.headless);

  const char* badSeed[] = {"velvadeck", "--headless", "--seed", "4x", "--script", "s"};
  EXPECT_NE(ParseCommandLine(6, badSeed).error, "");
  const char* missing[] = {"velvadeck", "--script"};
  EXPECT_NE(ParseCommandLine(2, missing).error, "");
  const char* nothingToDo[] = {"velvadeck", "--headless"};
  EXPECT_NE(ParseCommandLine(2, nothingToDo).error, "");
}

TEST(CommandLine, ScaleFromOneToFour) {
  for (const auto& [text, scale] : {std::pair{"1", 1.0}, {"1.5", 1.5}, {"4", 4.0}, {"2.25", 2.25}}) {
    const char* argv[] = {"velvadeck", "--scale", text};
    const DriverOptions o = ParseCommandLine(3, argv);
    EXPECT_EQ(o.error, "") << text;
    EXPECT_DOUBLE_EQ(o.scale, scale) << text;
  }
  for (const char* bad : {"0.9", "4.5", "-2", "x", "", "1e0"}) {
    const char* argv[] = {"velvadeck", "--scale", bad};
    EXPECT_EQ(ParseCommandLine(3, argv).error.rfind("--scale needs a number from 1 to 4", 0), 0u)
        << bad;
  }
  const char* none[] = {"velvadeck"};
  EXPECT_EQ(ParseCommandLine(1, none).scale, 0.0);
}

TEST(CommandLine, FaultListForTheWindow) {
  const char* two[] = {"velvadeck", "--fault", "access,divide"};
  const DriverOptions o = ParseCommandLine(3, two);
  EXPECT_EQ(o.error, "");
  EXPECT_EQ(o.faults, (std::vector<FaultKind>{FaultKind::InvalidAccess, FaultKind::DivideByZero}));
  for (const char* bad : {"", "access,", ",divide", "access,nonsense", "access divide"}) {
    const char* argv[] = {"velvadeck", "--fault", bad};
    const DriverOptions wrong = ParseCommandLine(3, argv);
    EXPECT_EQ(wrong.error.rfind("--fault needs", 0), 0u) << "'" << bad << "'";
  }
}

class DriverTest : public ShellTest {
 protected:
  int Run(const std::string& script, const std::string& extra = "") {
    std::ofstream("script.txt") << script;
    std::vector<std::string> args = {"velvadeck", "--headless", "--seed", "5", "--script",
                                     "script.txt"};
    if (!extra.empty()) args.push_back("--screenshot"), args.push_back(extra);
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    out_.str(""), err_.str("");
    return RunHeadless(ParseCommandLine(int(argv.size()), argv.data()), out_, err_);
  }
  std::ostringstream out_, err_;
};

TEST_F(DriverTest, ScriptPlaysAndEndsThroughShutdown) {
  // Column 4's open card (row 5) into free cell 0, then the state line.
  ASSERT_EQ(Run("state\nmove 420 300\npress\nframes 1\nmove 40 40\nrelease\nframes 1\nstate\n"),
            0)
      << err_.str();
  std::istringstream lines(out_.str());
  std::string before, after;
  std::getline(lines, before);
  std::getline(lines, after);
  EXPECT_EQ(before.rfind("{\"game\":\"FreeCell\",\"screen\":0,", 0), 0u);
  EXPECT_NE(after.find("\"cells\":[{\"card\":"), std::string::npos);
  EXPECT_EQ(after.find("\"cells\":[{\"card\":-1"), std::string::npos) << after;
  EXPECT_TRUE(PreferencesWritten());
  EXPECT_GE(gameState.freeCell[0], 0);
  EXPECT_EQ(gameState.stackCount[4], 5);
}

TEST_F(DriverTest, EscapeEndsTheRunAndLaterLinesDoNotRun) {
  ASSERT_EQ(Run("frames 2\nescape\nstate\n"), 0);
  EXPECT_EQ(out_.str(), "");
  EXPECT_TRUE(PreferencesWritten());
}

TEST_F(DriverTest, MenuQuitEndsTheRun) {
  ASSERT_EQ(Run("menu 4\nstate\nmenu 2\nstate\n"), 0);
  const std::string out = out_.str();
  EXPECT_EQ(out.rfind("{\"game\":\"FreeCell\",\"screen\":2,", 0), 0u);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1);
}

TEST_F(DriverTest, BadScriptsStopBeforeTheFirstFrame) {
  EXPECT_EQ(Run("frames 1\nfault nonsense\n"), 2);
  EXPECT_NE(err_.str().find("line 2: unknown fault kind 'nonsense'"), std::string::npos);
  EXPECT_EQ(Run("frames 1\nclick 1\n"), 2);
  EXPECT_NE(err_.str().find("line 2:"), std::string::npos);
  EXPECT_FALSE(PreferencesWritten());
}

TEST_F(DriverTest, ScreenshotsAreWrittenOrReported) {
  ASSERT_EQ(Run("frames 1\nscreenshot shot.png\n", "first.png"), 0) << err_.str();
  EXPECT_GT(std::filesystem::file_size("shot.png"), 1000u);
  EXPECT_GT(std::filesystem::file_size("first.png"), 1000u);
  EXPECT_EQ(Run("screenshot no/such/folder/x.png\n"), 1);
  EXPECT_NE(err_.str().find("line 1: cannot write screenshot"), std::string::npos);
}

TEST_F(DriverTest, FaultCommandIsReportedAndTheRunGoesOn) {
  const int before = CrashErrorCount();
  ASSERT_EQ(Run("fault exception\nframes 2\nstate\n"), 0);
  EXPECT_EQ(CrashErrorCount(), before + 1);
  EXPECT_EQ(out_.str().rfind("{\"game\":\"FreeCell\"", 0), 0u);
}

}  // namespace
