#include "setup_common/script_runner.h"

#include <algorithm>
#include <cctype>

#include "platform/os/process.h"
#include "platform/os/termination.h"
#include "platform/os/file_changes.h"
#include "setup_common/script_engine.h"
#include "setup_common/text_encoding.h"

namespace velva::setup {

namespace {

constexpr size_t kMaxScriptBytes = 16 << 20;

std::string LowerExtension(const std::string& path) {
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return "";
  std::string ext = path.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext;
}

// The file's text in UTF-8: a UTF-8 byte-order mark is dropped, text that is
// not UTF-8 is read as Windows-1252.
std::string ScriptSource(const std::string& bytes) {
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return SanitizeUtf8(bytes.substr(3));
  return SanitizeUtf8(bytes) == bytes ? bytes : Cp1252ToUtf8(bytes);
}

// Every line of the file followed by CR LF.
std::string WithLineEnds(const std::string& text) {
  std::string out;
  for (const std::string& line : SplitLines(text)) out += line + "\r\n";
  return out;
}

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
      out += value[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
      i += 2;
    } else {
      out += char(c);
    }
  }
  return out + "\"";
}

std::string ScriptConstantLines(const ScriptConstants& constants) {
  std::string out = "const dvProgDir  = " + JavaScriptLiteral(constants.progDir) + ";\r\n";
  if (constants.withSetupDir) out += "const dvSetupDir = " + JavaScriptLiteral(constants.setupDir) + ";\r\n";
  out += "const dvStartMenuDir = " + JavaScriptLiteral(constants.startMenuDir) + ";\r\n";
  out += "const dvGUID = " + JavaScriptLiteral(constants.guid) + ";\r\n";
  return out;
}

bool RunScriptFile(const std::string& path, const ScriptConstants& constants, std::ostream& err) {
  return RunScriptFileWithin(path, constants, err, kScriptTimeoutMs);
}

bool RunScriptFileWithin(const std::string& path, const ScriptConstants& constants, std::ostream& err,
                         int timeoutMs) {
  std::string bytes;
  if (!os::ReadFileLimited(path, kMaxScriptBytes, bytes)) return false;
  std::string ext = LowerExtension(path);
  if (ext == "vbs") {
    err << path << ": VBScript is not available on this system; the script was not run.\n";
    return false;
  }
  if (ext != "js") return false;
  std::string text = SanitizeUtf8(ScriptConstantLines(constants)) + WithLineEnds(ScriptSource(bytes));
  int offset = PrefixLineCount(constants);
  os::ProcessCommand streams;
  streams.output = os::ChildStream::Capture;
  streams.errors = os::ChildStream::Capture;
  streams.endOnTermination = true;  // the installation ends now, not after the time-out
  auto body = [&] {
    os::DefaultTerminationHandling();  // an interrupt ends the script
    return RunJavaScript(text, path, offset);
  };
  os::ProcessResult run = os::RunFunctionInChild(body, timeoutMs, streams);
  err << run.output << run.errors;
  if (!run.started) {
    err << path << ": the script could not be started.\n";
    return false;
  }
  if (run.timedOut && os::TerminationRequested())
    err << path << ": the script was stopped: setup is ending.\n";
  else if (run.timedOut)
    err << path << ": the script was stopped after " << timeoutMs / 1000 << " s.\n";
  else if (!run.end.exited)
    err << path << ": the script engine ended abnormally.\n";
  return true;
}

}  // namespace velva::setup
