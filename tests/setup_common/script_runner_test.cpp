// The script runner: constants as literals no value can break, errors with
// their line, the time-out, and the host objects scripts use.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "platform/os/registry_store.h"
#include "setup_common/script_runner.h"
#include "tests/setup_common/test_environment.h"

using namespace velva;
using namespace velva::setup;

namespace {

namespace fs = std::filesystem;

// Each box owns its own TestEnvironment, so every test gets a fresh root that is removed, and its
// environment variables restored, when the box goes out of scope; err collects everything the
// runner reports.
struct ScriptBox {
  velva::setup::testing::TestEnvironment env;
  ScriptConstants constants;
  std::ostringstream err;

  // Only the program and start menu folders are made here; the setup folder appears when Run
  // writes the script, since WriteFile creates parent folders. Every path ends in "/", so scripts
  // can append file names directly.
  ScriptBox() {
    constants.progDir = env.Root() + "/prog/";
    constants.setupDir = env.Root() + "/setup/";
    constants.startMenuDir = env.Root() + "/menu/";
    constants.guid = "{GUID}";
    fs::create_directories(constants.progDir);
    fs::create_directories(constants.startMenuDir);
  }
  // The script is written as setup/<name> below the root, and the runner's own result is returned;
  // timeoutMs defaults to the runner's normal limit.
  bool Run(const std::string& name, const std::string& script, int timeoutMs = kScriptTimeoutMs) {
    std::string path = env.WriteFile("setup/" + name, script);
    return RunScriptFileWithin(path, constants, err, timeoutMs);
  }
  // `folder` must end in a separator, because "out.txt" is appended directly. A missing file reads
  // as "".
  std::string Out(const std::string& folder) const {
    return velva::setup::testing::ReadWholeFile(folder + "out.txt");
  }
};

// Writes the four constants, joined by '|', to out.txt in the start menu folder. An undeclared
// dvSetupDir shows as '-', so the same script serves both the installer's and the uninstaller's
// constants.
constexpr char kWriteConstants[] =
    "var fso = new ActiveXObject('Scripting.FileSystemObject');\n"
    "var f = fso.CreateTextFile(dvStartMenuDir + 'out.txt', true);\n"
    "f.Write([dvProgDir, typeof dvSetupDir == 'undefined' ? '-' : dvSetupDir, dvStartMenuDir, dvGUID].join('|'));\n"
    "f.Close();\n";

// The values hold quotes, backslashes, a line break, U+2028 and a control character, and setupDir
// tries to close its literal and throw. If any of them became code, either err or the joined
// output would differ.
TEST(RunScriptFile, ConstantsArriveUnchangedWhateverTheyHold) {
  ScriptBox box;
  box.constants.progDir = box.env.Root() + "/prog \"quoted\" back\\slash/";
  fs::create_directories(box.constants.progDir);
  box.constants.setupDir = "x\"; throw 'broken out'; var y=\"";
  box.constants.guid = "line\nbreak \xE2\x80\xA8 separator \x01";
  ASSERT_TRUE(box.Run("con\"st\\ants.js", kWriteConstants));  // the file name is no code either
  EXPECT_EQ(box.err.str(), "");
  std::string out = box.Out(box.constants.startMenuDir);
  EXPECT_EQ(out, box.constants.progDir + "|" + box.constants.setupDir + "|" + box.constants.startMenuDir + "|" +
                     box.constants.guid);
  EXPECT_EQ(out.substr(0, out.find('|')).back(), '/');  // dvProgDir ends in the separator
}

// With withSetupDir false the constant is not declared at all, so the typeof test gives '-' rather
// than an empty value.
TEST(RunScriptFile, TheUninstallerPassesNoSetupFolder) {
  ScriptBox box;
  box.constants.withSetupDir = false;
  ASSERT_TRUE(box.Run("u.js", kWriteConstants));
  EXPECT_EQ(box.Out(box.constants.startMenuDir), box.constants.progDir + "|-|" + box.constants.startMenuDir + "|{GUID}");
  EXPECT_EQ(ScriptConstantLines(box.constants).find("dvSetupDir"), std::string::npos);
}

TEST(RunScriptFile, ErrorsNameTheirLineInTheFileAndStillCountAsRun) {
  ScriptBox box;
  EXPECT_TRUE(box.Run("bad.js", "var a = 1;\n\nundefinedFunction();\nvar b = 2;\n"));
  EXPECT_NE(box.err.str().find("bad.js:3: ReferenceError"), std::string::npos) << box.err.str();
  ScriptBox syntax;
  EXPECT_TRUE(syntax.Run("syntax.js", "var a = 1;\nvar = ;\n"));
  EXPECT_NE(syntax.err.str().find("syntax.js:2: SyntaxError"), std::string::npos) << syntax.err.str();
  ScriptBox thrown;
  // An unknown component name throws a script Error, which is reported with its line like any
  // other error.
  EXPECT_TRUE(thrown.Run("t.js", "new ActiveXObject('Excel.Application');\n"));
  EXPECT_NE(thrown.err.str().find("t.js:1: Error: ActiveXObject: the component 'Excel.Application' is not available"),
            std::string::npos)
      << thrown.err.str();
}

// A ".vbs" file is refused with a message, and any other extension is refused too. A missing ".js"
// file returns false and writes nothing to err.
TEST(RunScriptFile, OtherLanguagesAreNotRun) {
  ScriptBox box;
  EXPECT_FALSE(box.Run("setup.vbs", "MsgBox \"hi\"\n"));
  EXPECT_NE(box.err.str().find("VBScript is not available"), std::string::npos);
  ScriptBox other;
  EXPECT_FALSE(other.Run("setup.txt", "text"));
  EXPECT_FALSE(RunScriptFile(other.env.Root() + "/missing.js", other.constants, other.err));
  EXPECT_EQ(other.err.str(), "");
}

// A 300 ms limit keeps the test short. The stopped script still counts as run.
TEST(RunScriptFile, AScriptThatDoesNotEndIsStopped) {
  ScriptBox box;
  EXPECT_TRUE(box.Run("loop.js", "while (true) {}\n", 300));
  EXPECT_NE(box.err.str().find("loop.js: the script was stopped after"), std::string::npos) << box.err.str();
}

TEST(RunScriptFile, FileSystemObjectAndShellDoWhatScriptsAskInTheirPathForm) {
  ScriptBox box;
  box.env.Set("DV_TEST_VALUE", "expanded");
  const char* script =
      "var fso = new ActiveXObject('Scripting.FileSystemObject');\n"
      "var sh = new ActiveXObject('WScript.Shell');\n"
      "var log = [];\n"
      "var dir = dvProgDir.replace(/\\//g, '\\\\');\n"  // the other platform's form of the folder
      "fso.CreateFolder(dir + 'data');\n"
      "log.push(fso.FolderExists(dir + 'data\\\\'), fso.FileExists(dir + 'data\\\\a.txt'));\n"
      "var w = fso.OpenTextFile(dir + 'data\\\\a.txt', 2, true);\n"
      "w.WriteLine('first'); w.Write('second'); w.Close();\n"
      "fso.CopyFile(dir + 'data\\\\a.txt', dir + 'data\\\\b.txt');\n"
      "var r = fso.OpenTextFile(dir + 'data\\\\b.txt', 1);\n"
      "log.push(r.ReadLine(), r.AtEndOfStream, r.ReadAll(), r.AtEndOfStream); r.Close();\n"
      "try { fso.CopyFile(dir + 'data\\\\a.txt', dir + 'data\\\\b.txt', false); } catch (e) { log.push('exists'); }\n"
      "fso.DeleteFile(dir + 'data\\\\a.txt');\n"
      "log.push(fso.FileExists(dir + 'data\\\\a.txt'));\n"
      "sh.RegWrite('HKCU\\\\Software\\\\DvTest\\\\Name', 'value');\n"
      "log.push(sh.RegRead('HKEY_CURRENT_USER\\\\Software\\\\DvTest\\\\Name'));\n"
      "sh.RegDelete('HKCU\\\\Software\\\\DvTest\\\\Name');\n"
      "try { sh.RegRead('HKCU\\\\Software\\\\DvTest\\\\Name'); } catch (e) { log.push('gone'); }\n"
      "log.push(sh.ExpandEnvironmentStrings('%DV_TEST_VALUE%-%NOT_SET_AT_ALL%'));\n"
      "log.push(sh.Run(['/bin/sh', '-c', 'exit 7'], 0, true));\n"
      "log.push(sh.Run('/bin/sh -c \"touch \\\\\"' + dvProgDir + 'ran\\\\\"\"', 0, true));\n"
      "try { sh.Run('sh -c true', 0, true); } catch (e) { log.push('full path needed'); }\n"
      "fso.DeleteFolder(dir + 'data');\n"
      "log.push(fso.FolderExists(dir + 'data'));\n"
      "var out = fso.CreateTextFile(dir + 'out.txt'); out.Write(log.join('|')); out.Close();\n";
  ASSERT_TRUE(box.Run("host.js", script));
  EXPECT_EQ(box.err.str(), "");
  // Traced in order: FolderExists true, FileExists false, ReadLine "first", AtEndOfStream false,
  // ReadAll "second", then true. CopyFile without overwrite throws, so "exists" is logged. The
  // string and array forms of Run return the exit codes 7 and 0, and a program without a full path
  // throws.
  EXPECT_EQ(box.Out(box.constants.progDir),
            "true|false|first|false|second|true|exists|false|value|gone|expanded-%NOT_SET_AT_ALL%|7|0|"
            "full path needed|false");
  EXPECT_TRUE(fs::exists(box.constants.progDir + "ran"));
  // b.txt reads as "" because DeleteFolder removed it along with the folder, and a missing file
  // reads as empty.
  EXPECT_EQ(velva::setup::testing::ReadWholeFile(box.constants.progDir + "data/b.txt"), "");  // the folder went as a whole
  EXPECT_FALSE(os::RegistryGetString(os::RegistryRoot::CurrentUser, "Software\\DvTest", "Name"));
}

TEST(JavaScriptLiteral, EscapesEverythingThatCouldEndTheLiteral) {
  EXPECT_EQ(JavaScriptLiteral("C:\\a \"b\""), "\"C:\\\\a \\\"b\\\"\"");
  EXPECT_EQ(JavaScriptLiteral("a\r\nb"), "\"a\\u000D\\u000Ab\"");
  EXPECT_EQ(JavaScriptLiteral("\xE2\x80\xA9"), "\"\\u2029\"");
  EXPECT_EQ(ScriptConstantLines({"/p/", "/s/", "/m/", "{G}", true}),
            "const dvProgDir  = \"/p/\";\r\nconst dvSetupDir = \"/s/\";\r\n"
            "const dvStartMenuDir = \"/m/\";\r\nconst dvGUID = \"{G}\";\r\n");
}

// Backslashes stay unescaped and only quotes are doubled. Control characters, DEL included, are
// dropped, while UTF-8 bytes pass through unchanged.
TEST(VbScriptLiteral, QuotesAreDoubledAndControlCharactersLeftOut) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "\"\""},
      {"C:\\Prog\\", "\"C:\\Prog\\\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"line\nbreak\t\x7F", "\"linebreak\""},
      {"\xC3\xA4", "\"\xC3\xA4\""},
  };
  for (const auto& [value, literal] : cases) EXPECT_EQ(VbScriptLiteral(value), literal) << value;
  // The aggregate leaves withSetupDir at its default, which the four expected lines show to be
  // true.
  ScriptConstants constants{"P\\", "S\\", "M\\", "{G}"};
  EXPECT_EQ(VbScriptConstantLines(constants),
            "Const dvProgDir = \"P\\\"\r\nConst dvSetupDir = \"S\\\"\r\n"
            "Const dvStartMenuDir = \"M\\\"\r\nConst dvGUID = \"{G}\"\r\n");
  constants.withSetupDir = false;
  EXPECT_EQ(VbScriptConstantLines(constants).find("dvSetupDir"), std::string::npos);
}

}  // namespace
