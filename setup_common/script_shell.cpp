// WScript.Shell for installation scripts: starting programs, environment
// strings and the registry store.
#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "platform/os/process.h"
#include "platform/os/environment.h"
#include "platform/os/registry_store.h"
#include "setup_common/command_line.h"
#include "setup_common/folders.h"
#include "setup_common/script_host_support.h"

namespace velva::setup::script_host {

namespace {

// A script registry path split up: "HKCU\Software\App\Name" gives root CurrentUser, key
// "Software\App" and value "Name". A path ending in "\" names a key, and its value name stays "".
struct RegistryPath {
  os::RegistryRoot root = os::RegistryRoot::CurrentUser;
  std::string key;
  std::string value;  // "" names the key's unnamed value
  bool isKey = false;  // the path ended in "\"
};

// The name is taken by value so it can be upper-cased in place. Matching ignores case, so "hklm"
// and "Hkey_Local_Machine" both give LocalMachine. Any other name gives nullopt, which every
// caller reports as a failure.
std::optional<os::RegistryRoot> RootNamed(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  if (name == "HKCU" || name == "HKEY_CURRENT_USER") return os::RegistryRoot::CurrentUser;
  if (name == "HKLM" || name == "HKEY_LOCAL_MACHINE") return os::RegistryRoot::LocalMachine;
  if (name == "HKCR" || name == "HKEY_CLASSES_ROOT") return os::RegistryRoot::ClassesRoot;
  return std::nullopt;
}

// Text with no backslash, or with an unknown root before the first one, gives nullopt. "HKCU\Name"
// gives key "" and value "Name". "HKLM\Software\App\" keeps "Software\App\" as the key, trailing
// backslash included.
std::optional<RegistryPath> ParseRegistryPath(const std::string& text) {
  size_t first = text.find('\\');
  if (first == std::string::npos) return std::nullopt;
  std::optional<os::RegistryRoot> root = RootNamed(text.substr(0, first));
  if (!root) return std::nullopt;
  RegistryPath path;
  path.root = *root;
  std::string rest = text.substr(first + 1);
  // An empty rest, as in "HKCU\", also counts as a key path, naming the root itself.
  path.isKey = rest.empty() || rest.back() == '\\';
  if (path.isKey) {
    path.key = rest;
  } else {
    size_t last = rest.rfind('\\');
    path.key = last == std::string::npos ? "" : rest.substr(0, last);
    path.value = last == std::string::npos ? rest : rest.substr(last + 1);
  }
  return path;
}

// The program and its arguments: an array is taken item by item, a text is
// split like a command line.
std::vector<std::string> CommandArguments(duk_context* ctx) {
  std::vector<std::string> arguments;
  // At most 4096 array items are read. duk_safe_to_string turns items that are not text into text
  // without throwing.
  if (duk_is_array(ctx, 0)) {
    duk_size_t count = duk_get_length(ctx, 0);
    for (duk_size_t i = 0; i < count && i < 4096; ++i) {
      duk_get_prop_index(ctx, 0, duk_uarridx_t(i));
      arguments.push_back(duk_safe_to_string(ctx, -1));
      duk_pop(ctx);
    }
  } else {
    arguments = SplitCommandLine(TextArg(ctx, 0));
  }
  // Only the program is passed through NativePath; the later arguments are passed on unchanged.
  if (!arguments.empty()) arguments[0] = NativePath(arguments[0]);
  return arguments;
}

// Reads argument 0 (the command) and argument 2 (wait, default false); argument 1 is not read. The
// result is the exit code when waiting, -1 when the process did not end by exiting, and 0 when it
// was started without waiting.
int Run(duk_context* ctx) {
  std::vector<std::string> arguments = CommandArguments(ctx);
  bool wait = FlagArg(ctx, 2, false);
  // An empty command, or a program not given as an absolute path, is rejected before anything is
  // started.
  if (arguments.empty() || !setup::IsAbsoluteFolderText(arguments[0]))
    return HostFail("Run: the program must be given by its full path");
  os::ProcessCommand command;
  command.arguments = arguments;
  int code = 0;
  if (wait) {
    os::ProcessResult result = os::RunProcess(command);
    if (!result.started) return HostFail("Run: the program could not be started: " + arguments[0]);
    code = result.end.exited ? result.end.exitCode : -1;
  } else if (!os::StartDetached(command)) {
    return HostFail("Run: the program could not be started: " + arguments[0]);
  }
  duk_push_int(ctx, code);
  return 1;
}

// Each "%NAME%" whose variable exists is replaced by its value. Otherwise only the opening "%" is
// copied and the scan resumes just after it, so that pair's closing "%" can open the next one.
// Example: "%NOPE%%PATH%" gives "%NOPE%" followed by the value of PATH. "%%" and a lone "%" are
// copied as they stand.
int ExpandEnvironmentStrings(duk_context* ctx) {
  std::string text = TextArg(ctx, 0);
  std::string out;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t open = text.find('%', pos);
    size_t close = open == std::string::npos ? std::string::npos : text.find('%', open + 1);
    if (close == std::string::npos) {
      out += text.substr(pos);
      break;
    }
    std::optional<std::string> value = os::EnvironmentVariable(text.substr(open + 1, close - open - 1));
    out += text.substr(pos, open - pos);
    if (value && close > open + 1) {
      out += *value;
      pos = close + 1;
    } else {
      out += '%';
      pos = open + 1;
    }
  }
  duk_push_lstring(ctx, out.data(), out.size());
  return 1;
}

// Only string values are read. A key path reads the key's unnamed value, since its value name is
// "". An unparsable path and a missing value give the same error.
int RegRead(duk_context* ctx) {
  std::string text = TextArg(ctx, 0);
  std::optional<RegistryPath> path = ParseRegistryPath(text);
  std::optional<std::string> value;
  if (path) value = os::RegistryGetString(path->root, path->key, path->value);
  if (!value) return HostFail("RegRead: unable to open registry key \"" + text + "\" for reading");
  duk_push_lstring(ctx, value->data(), value->size());
  return 1;
}

// Argument 1 is written as a string value. Any result other than Written throws, and so does an
// unparsable path.
int RegWrite(duk_context* ctx) {
  std::string text = TextArg(ctx, 0);
  std::optional<RegistryPath> path = ParseRegistryPath(text);
  if (!path || os::RegistrySetString(path->root, path->key, path->value, TextArg(ctx, 1)) !=
                   os::RegistryWriteResult::Written)
    return HostFail("RegWrite: unable to write \"" + text + "\"");
  return 0;
}

// A path ending in "\" deletes the key; any other path deletes the named value.
int RegDelete(duk_context* ctx) {
  std::string text = TextArg(ctx, 0);
  std::optional<RegistryPath> path = ParseRegistryPath(text);
  bool done = path && (path->isKey ? os::RegistryDeleteKey(path->root, path->key)
                                   : os::RegistryDeleteValue(path->root, path->key, path->value));
  if (!done) return HostFail("RegDelete: unable to remove \"" + text + "\"");
  return 0;
}

}  // namespace

// Leaves the new object on top of the duktape stack for the caller. Run and RegWrite are
// registered with DUK_VARARGS, so their optional arguments reach the C functions.
void PushShellObject(duk_context* ctx) {
  duk_push_object(ctx);
  static const Method kMethods[] = {
      {"Run", HostFunction<Run>, DUK_VARARGS},
      {"ExpandEnvironmentStrings", HostFunction<ExpandEnvironmentStrings>, 1},
      {"RegRead", HostFunction<RegRead>, 1},
      {"RegWrite", HostFunction<RegWrite>, DUK_VARARGS},
      {"RegDelete", HostFunction<RegDelete>, 1},
  };
  AddMethods(ctx, kMethods, sizeof kMethods / sizeof kMethods[0]);
}

}  // namespace velva::setup::script_host
