/*
 * Holds the argument helpers and the failure buffer shared by every host object, and defines the
 * global ActiveXObject, which hands out the file system or shell object by name, ignoring case.
 */
#include "setup_common/script_host.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "setup_common/folders.h"
#include "setup_common/script_host_support.h"

namespace velva::setup {

namespace script_host {

namespace {
// A fixed buffer, so the message stays readable through LastFailure after the failing body's
// objects are gone; snprintf cuts it at 2047 bytes, and each failure overwrites the last.
char g_failure[2048];
}

int HostFail(const std::string& message) {
  std::snprintf(g_failure, sizeof g_failure, "%s", message.c_str());
  return kFailed;
}

const char* LastFailure() { return g_failure; }

std::string TextArg(duk_context* ctx, int index) {
  // Missing and undefined give ""; null and other values go through the engine's string
  // conversion.
  if (index >= duk_get_top(ctx) || duk_is_undefined(ctx, index)) return "";
  return duk_safe_to_string(ctx, index);
}

std::string PathArg(duk_context* ctx, int index) { return NativePath(TextArg(ctx, index)); }

bool FlagArg(duk_context* ctx, int index, bool fallback) {
  if (index >= duk_get_top(ctx) || duk_is_undefined(ctx, index)) return fallback;
  return duk_to_boolean(ctx, index) != 0;
}

double NumberArg(duk_context* ctx, int index, double fallback) {
  // Only a real number counts: the string "2" yields the fallback.
  if (index >= duk_get_top(ctx) || !duk_is_number(ctx, index)) return fallback;
  return duk_get_number(ctx, index);
}

void AddMethods(duk_context* ctx, const Method* methods, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    // The target object stays at -2 after each function is pushed.
    duk_push_c_function(ctx, methods[i].function, methods[i].arguments);
    duk_put_prop_string(ctx, -2, methods[i].name);
  }
}

}  // namespace script_host

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// new ActiveXObject(name): the host object, or an error for other names.
int CreateObject(duk_context* ctx) {
  std::string name = script_host::TextArg(ctx, 0);
  std::string key = Lower(name);
  if (key == "scripting.filesystemobject") {
    script_host::PushFileSystemObject(ctx);
    return 1;
  }
  if (key == "wscript.shell") {
    script_host::PushShellObject(ctx);
    return 1;
  }
  return script_host::HostFail("ActiveXObject: the component '" + name + "' is not available on this system");
}

}  // namespace

void RegisterScriptHost(duk_context* ctx) {
  // Called with new, the pushed object becomes the constructed value; "wscript.SHELL" matches as
  // well.
  duk_push_c_function(ctx, script_host::HostFunction<CreateObject>, 1);
  duk_put_global_string(ctx, "ActiveXObject");
}

}  // namespace velva::setup
