/*
 * Runs an installation script file (.js or .vbs) in a child process with a time limit: the parent
 * checks the file, starts the registered child function with the path, extension and constants as
 * arguments, and copies the child's captured output to err. The child rereads the file, turns it
 * into UTF-8 text with CR LF line ends, prepends constant declarations and runs it on the embedded
 * engine or the system's VBScript control. Errors are reported with line numbers counted in the
 * file, by subtracting the number of prepended lines.
 */
#include "setup_common/script_runner.h"

#include <algorithm>
#include <cctype>

#include <iostream>
#include <vector>

#include "platform/os/file_changes.h"
#include "platform/os/folder_separator.h"
#include "platform/os/process.h"
#include "platform/os/script_control.h"
#include "platform/os/termination.h"
#include "setup_common/script_engine.h"
#include "setup_common/text_encoding.h"

namespace velva::setup {

namespace {

constexpr size_t kMaxScriptBytes = 16 << 20;
constexpr char kScriptChild[] = "run-script";

// "Setup.JS" gives "js"; a dot that belongs to a folder, as in "v1.2/setup", gives "".
std::string LowerExtension(const std::string& path) {
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || std::any_of(path.begin() + dot, path.end(), os::IsFolderSeparator)) return "";
  std::string ext = path.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext;
}

// The file's text in UTF-8: a UTF-8 byte-order mark is dropped, text that is
// not UTF-8 is read as Windows-1252.
std::string ScriptSource(const std::string& bytes) {
  // A file with the mark is sanitized and never falls back to Windows-1252.
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return SanitizeUtf8(bytes.substr(3));
  return SanitizeUtf8(bytes) == bytes ? bytes : Cp1252ToUtf8(bytes);
}

// Every line of the file followed by CR LF.
std::string WithLineEnds(const std::string& text) {
  std::string out;
  // Every line gets CR LF, including the last one.
  for (const std::string& line : SplitLines(text)) out += line + "\r\n";
  return out;
}

// Must equal the number of lines both constant writers emit: three always, plus one for
// dvSetupDir.
int PrefixLineCount(const ScriptConstants& constants) { return constants.withSetupDir ? 4 : 3; }

}  // namespace

std::string JavaScriptLiteral(const std::string& value) {
  std::string out = "\"";
  for (size_t i = 0; i < value.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(value[i]);
    if (c == '\\' || c == '"') {
      out += '\\';
      out += char(c);
    } else if (c < 0x20 || c == 0x7F) {
      static const char kHex[] = "0123456789ABCDEF";
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else if (c == 0xE2 && i + 2 < value.size() && value[i + 1] == '\x80' &&
               (value[i + 2] == '\xA8' || value[i + 2] == '\xA9')) {
      // The UTF-8 forms of U+2028 and U+2029 are escaped because JavaScript counts them as line
      // terminators.
      out += value[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
      i += 2;
    } else {
      out += char(c);
    }
  }
  return out + "\"";
}

std::string ScriptConstantLines(const ScriptConstants& constants) {
  // Each constant takes exactly one CR LF line, which keeps PrefixLineCount correct.
  std::string out = "const dvProgDir  = " + JavaScriptLiteral(constants.progDir) + ";\r\n";
  if (constants.withSetupDir) out += "const dvSetupDir = " + JavaScriptLiteral(constants.setupDir) + ";\r\n";
  out += "const dvStartMenuDir = " + JavaScriptLiteral(constants.startMenuDir) + ";\r\n";
  out += "const dvGUID = " + JavaScriptLiteral(constants.guid) + ";\r\n";
  return out;
}

bool RunScriptFile(const std::string& path, const ScriptConstants& constants, std::ostream& err) {
  return RunScriptFileWithin(path, constants, err, kScriptTimeoutMs);
}

namespace {

// The whole text the engine runs: the constants, then the file's lines.
std::string ScriptText(const std::string& bytes, const ScriptConstants& constants, bool vbs) {
  // Only the prefix needs SanitizeUtf8 here; ScriptSource has already made the file text UTF-8.
  std::string prefix = vbs ? VbScriptConstantLines(constants) : ScriptConstantLines(constants);
  return SanitizeUtf8(prefix) + WithLineEnds(ScriptSource(bytes));
}

// VBScript on the system's script control; an error is reported as the
// JavaScript engine reports its own, with the line counted in the file.
int RunVbScript(const std::string& text, const std::string& path, int lineOffset) {
  os::ScriptControlOutcome outcome = os::RunVbScriptCode(text);
  if (!outcome.started) {
    std::cerr << path << ": " << outcome.error << "\n";
    return 1;
  }
  if (!outcome.ran) {
    std::cerr << path;
    if (outcome.line > lineOffset) std::cerr << ":" << outcome.line - lineOffset;
    std::cerr << ": Error: " << outcome.error << "\n";
  }
  // Script errors still return 0, as RunJavaScript does.
  return 0;
}

// The child's side: path, extension, the four constants and whether
// dvSetupDir is among them ("1" or "0").
int RunScriptChild(const std::vector<std::string>& arguments) {
  // Exactly seven arguments, in the order RunScriptFileWithin builds them; anything else ends with
  // status 2.
  if (arguments.size() != 7) return 2;
  const std::string& path = arguments[0];
  const bool vbs = arguments[1] == "vbs";
  // Positions 2 to 5 must follow both the parent's vector and the order of ScriptConstants' first
  // four fields.
  ScriptConstants constants{arguments[2], arguments[3], arguments[4], arguments[5]};
  constants.withSetupDir = arguments[6] == "1";
  std::string bytes;
  // The child reads the file itself; the parent's read only checks that the file can be read.
  if (!os::ReadFileLimited(path, kMaxScriptBytes, bytes)) {
    std::cerr << path << ": the script could not be read.\n";
    return 1;
  }
  os::DefaultTerminationHandling();  // an interrupt ends the script
  const std::string text = ScriptText(bytes, constants, vbs);
  const int offset = PrefixLineCount(constants);
  return vbs ? RunVbScript(text, path, offset) : RunJavaScript(text, path, offset);
}

// Registered during static initialization; if registration failed, RunScriptFileWithin refuses to
// run any script.
const bool kScriptChildRegistered = os::RegisterChildFunction(kScriptChild, &RunScriptChild);

// Adds the reason a run ended early; a run that exits normally adds nothing, whatever its exit
// status.
void ReportEnd(const os::ProcessResult& run, const std::string& path, int timeoutMs, std::ostream& err) {
  // A time-out caused by setup ending is told apart from a plain time-out, which shows whole
  // seconds: 90500 ms prints "90 s".
  if (run.timedOut && os::TerminationRequested())
    err << path << ": the script was stopped: setup is ending.\n";
  else if (run.timedOut)
    err << path << ": the script was stopped after " << timeoutMs / 1000 << " s.\n";
  else if (!run.end.exited)
    err << path << ": the script engine ended abnormally.\n";
}

}  // namespace

std::string VbScriptLiteral(const std::string& value) {
  std::string out = "\"";
  for (char c : value) {
    // Quotes are doubled, so a"b becomes "a""b"; control bytes and DEL are dropped, and the
    // unsigned cast lets UTF-8 bytes through even where char is signed.
    if (c == '"') out += "\"\"";
    else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
  }
  return out + "\"";
}

std::string VbScriptConstantLines(const ScriptConstants& constants) {
  std::string out = "Const dvProgDir = " + VbScriptLiteral(constants.progDir) + "\r\n";
  if (constants.withSetupDir) out += "Const dvSetupDir = " + VbScriptLiteral(constants.setupDir) + "\r\n";
  out += "Const dvStartMenuDir = " + VbScriptLiteral(constants.startMenuDir) + "\r\n";
  out += "Const dvGUID = " + VbScriptLiteral(constants.guid) + "\r\n";
  return out;
}

bool RunScriptFileWithin(const std::string& path, const ScriptConstants& constants, std::ostream& err,
                         int timeoutMs) {
  std::string bytes;
  // A missing registration or an unreadable file returns false with no message; so does any
  // extension other than js or vbs, which is checked after the VBScript availability test.
  if (!kScriptChildRegistered || !os::ReadFileLimited(path, kMaxScriptBytes, bytes)) return false;
  std::string ext = LowerExtension(path);
  if (ext == "vbs" && !os::ScriptControlAvailable()) {
    err << path << ": VBScript is not available on this system; the script was not run.\n";
    return false;
  }
  if (ext != "js" && ext != "vbs") return false;
  os::ProcessCommand streams;
  streams.output = os::ChildStream::Capture;
  streams.errors = os::ChildStream::Capture;
  streams.endOnTermination = true;  // the installation ends now, not after the time-out
  const std::vector<std::string> arguments = {path, ext, constants.progDir, constants.setupDir,
                                              constants.startMenuDir, constants.guid,
                                              constants.withSetupDir ? "1" : "0"};
  os::ProcessResult run = os::RunNamedFunctionInChild(kScriptChild, arguments, timeoutMs, streams);
  // Standard output is copied before standard error, not interleaved.
  err << run.output << run.errors;
  if (!run.started) {
    err << path << ": the script could not be started.\n";
    return false;
  }
  ReportEnd(run, path, timeoutMs, err);
  // True whenever the child started, even when the script failed or timed out; those outcomes
  // appear only in err.
  return true;
}

}  // namespace velva::setup
