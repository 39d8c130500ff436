// Scripts on Windows: ".vbs" on the system's script control and ".js" on the
// embedded engine, each in a child that is this program started again (its
// main serves the child), the time limit enforced from outside.
#include <gtest/gtest.h>

#include <chrono>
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

TEST(WindowsScripts, AVbScriptErrorIsReportedAndStillCountsAsRun) {
  ScriptBox box;
  ASSERT_TRUE(box.Run("broken.vbs", "x = 1\nErr.Raise 5, \"test\", \"broken on purpose\"\n"));
  EXPECT_NE(box.err.str().find("broken.vbs"), std::string::npos) << box.err.str();
  EXPECT_NE(box.err.str().find("Error: "), std::string::npos) << box.err.str();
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
