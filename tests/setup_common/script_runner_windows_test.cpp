// Scripts on Windows: ".vbs" on the system's VBScript engine hosted in the
// child and ".js" on the embedded engine, each in a child that is this program
// started again (its main serves the child), the time limit enforced from
// outside.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>

#include "platform/os/process.h"
#include "setup_common/script_runner.h"
#include "tests/support/temp_folder.h"

using namespace velva;
using namespace velva::setup;
using velva::testing::TempFolder;

namespace {

struct ScriptBox {
  TempFolder tmp;
  ScriptConstants constants;
  std::ostringstream err;

  ScriptBox() {
    const std::string root = tmp.path().string() + "\\";
    constants = {root + "Spiel \"\xC3\xA4\"\\", root + "setup\\", root, "{GUID}"};
  }
  bool Run(const std::string& name, const std::string& script, int timeoutMs = kScriptTimeoutMs) {
    const std::string path = tmp.path().string() + "\\" + name;
    velva::testing::WriteFile(path, script);
    return RunScriptFileWithin(path, constants, err, timeoutMs);
  }
  std::string Out() const { return velva::testing::ReadFile(tmp.path() / "out.txt"); }
};

TEST(WindowsScripts, AVbScriptSeesTheConstantsAndWritesThroughTheSystemsComponents) {
  ScriptBox box;
  ASSERT_TRUE(box.Run("write.vbs",
                      "Set fso = CreateObject(\"Scripting.FileSystemObject\")\n"
                      "Set f = fso.CreateTextFile(dvStartMenuDir & \"out.txt\", True)\n"
                      "f.Write Right(dvProgDir, 1) & \"|\" & dvSetupDir & \"|\" & dvGUID\n"
                      "f.Close\n"));
  EXPECT_EQ(box.err.str(), "");
  EXPECT_EQ(box.Out(), "\\|" + box.constants.setupDir + "|{GUID}");
}

// The uninstaller's form: no dvSetupDir (uninstaller/system_uninstaller_services.cpp).
TEST(WindowsScripts, AnUninstallVbScriptHasNoSetupFolder) {
  ScriptBox box;
  box.constants.withSetupDir = false;
  ASSERT_TRUE(box.Run("uninst.vbs",
                      "Set f = CreateObject(\"Scripting.FileSystemObject\").CreateTextFile(dvStartMenuDir & \"out.txt\")\n"
                      "f.Write dvGUID & \"|\" & IsEmpty(dvSetupDir)\n"
                      "f.Close\n"));
  EXPECT_EQ(box.err.str(), "");
  EXPECT_EQ(box.Out(), "{GUID}|True");
}

TEST(WindowsScripts, ANonAsciiVbScriptReachesTheEngineAsText) {
  ScriptBox box;
  ASSERT_TRUE(box.Run("text.vbs",
                      "Set f = CreateObject(\"Scripting.FileSystemObject\").CreateTextFile(dvStartMenuDir & \"out.txt\")\n"
                      "f.Write Len(\"\xC3\xA4\xC3\xB6\") & \"|\" & (Mid(dvProgDir, Len(dvProgDir) - 2, 1) = \"\xC3\xA4\") & \"|\" & Len(dvProgDir)\n"
                      "f.Close\n"));
  EXPECT_EQ(box.err.str(), "");
  // The installation folder ends in 'Spiel "\xC3\xA4"\' : one character for the umlaut.
  EXPECT_EQ(box.Out(), "2|True|" + std::to_string(box.constants.progDir.size() - 1));
}

// An error stops the script, is reported with its line in the file (the
// constants in front of it not counted) and the script still counts as run.
struct VbScriptError {
  const char* name;
  bool withSetupDir;  // the installer's four constants, or the uninstaller's three
  const char* script;
  int line;
  const char* message;  // the whole description, or "" where it is the engine's own wording
};

const VbScriptError kVbScriptErrors[] = {
    {"raised.vbs", true, "x = 1\nErr.Raise 5, \"test\", \"broken on purpose\"\nWriteOut\n", 2, "broken on purpose"},
    {"first.vbs", true, "Err.Raise 5, \"test\", \"on the first line\"\n", 1, "on the first line"},
    {"uninst.vbs", false, "x = 1\ny = 2\nErr.Raise 5, \"test\", \"after three constants\"\n", 3,
     "after three constants"},
    {"syntax.vbs", true, "WriteOut\nx = 1\ny = (2 +\nz = 3\n", 3, ""},
    {"ifend.vbs", true, "WriteOut\nIf x Then\n  y = 1\nEnd Sub\n", 4, ""},
    {"nosuch.vbs", true, "x = 1\nSet o = CreateObject(\"Velva.NoSuchComponent\")\nWriteOut\n", 2, ""},
    {"divide.vbs", true, "x = 0\n\ny = 1 / x\nWriteOut\n", 3, ""},
};

TEST(WindowsScripts, AVbScriptErrorIsReportedWithItsLineAndStillCountsAsRun) {
  for (const VbScriptError& c : kVbScriptErrors) {
    ScriptBox box;
    box.constants.withSetupDir = c.withSetupDir;
    // WriteOut leaves a file behind when the code after the error runs after all.
    const std::string writeOut =
        "Sub WriteOut\nCreateObject(\"Scripting.FileSystemObject\").CreateTextFile(dvStartMenuDir & \"out.txt\")\n"
        "End Sub\n";
    ASSERT_TRUE(box.Run(c.name, std::string(c.script) + writeOut)) << c.name;
    const std::string where = box.tmp.path().string() + "\\" + c.name + ":" + std::to_string(c.line) + ": Error: ";
    const std::string err = box.err.str();
    EXPECT_EQ(err.rfind(where + c.message, 0), 0u) << c.name << "\n" << err;
    EXPECT_GT(err.size(), where.size() + 1) << c.name << ": no description\n" << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.name << ": one error only\n" << err;
    EXPECT_FALSE(std::filesystem::exists(box.tmp.path() / "out.txt")) << c.name << ": the code went on";
  }
}

TEST(WindowsScripts, AnEndlessVbScriptIsEndedAfterTheLimit) {
  ScriptBox box;
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(box.Run("endless.vbs", "Do\nLoop\n", 2000));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
  EXPECT_NE(box.err.str().find("stopped after 2 s"), std::string::npos) << box.err.str();
}

TEST(WindowsScripts, AJavaScriptRunsOnTheEmbeddedEngine) {
  ScriptBox box;
  ASSERT_TRUE(box.Run("write.js",
                      "var fso = new ActiveXObject('Scripting.FileSystemObject');\n"
                      "var f = fso.CreateTextFile(dvStartMenuDir + 'out.txt', true);\n"
                      "f.Write(dvProgDir + '|' + dvGUID);\n"
                      "f.Close();\n"));
  EXPECT_EQ(box.err.str(), "");
  EXPECT_EQ(box.Out(), box.constants.progDir + "|{GUID}");
}

}  // namespace

int main(int argc, char** argv) {
  os::RunChildFunctionIfAsked(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
