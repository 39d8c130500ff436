/*
 * Runs one script text on a fresh Duktape heap per call: it registers the host objects, compiles
 * the text under its file name, calls it, reports any compile or run-time error to standard error,
 * then destroys the heap.
 */
#include "setup_common/script_engine.h"

#include <cstdio>
#include <cstdlib>

#include "duktape.h"
#include "setup_common/script_host.h"

namespace velva::setup {

namespace {

// Fatal handler given to the heap: it flushes first because _Exit skips stdio buffers, then ends
// the process with status 70.
void EngineFailed(void*, const char* message) {
  std::fprintf(stderr, "script engine failure: %s\n", message ? message : "?");
  std::fflush(stderr);
  std::_Exit(70);
}

// The error on top of the stack as "name:line: Error: message".
void ReportError(duk_context* ctx, const std::string& name, int lineOffset) {
  long line = 0;
  if (duk_is_object(ctx, -1)) {
    duk_get_prop_string(ctx, -1, "lineNumber");
    line = duk_is_number(ctx, -1) ? long(duk_get_number(ctx, -1)) : 0;
    duk_pop(ctx);
  }
  std::string text = duk_safe_to_string(ctx, -1);
  // Syntax errors name the line of the whole text in their message as well.
  size_t mark = text.rfind(" (line ");
  if (mark != std::string::npos && text.back() == ')') text.resize(mark);
  long fileLine = line - lineOffset;
  if (fileLine > 0)
    std::fprintf(stderr, "%s:%ld: %s\n", name.c_str(), fileLine, text.c_str());
  else
    std::fprintf(stderr, "%s: %s\n", name.c_str(), text.c_str());
}

}  // namespace

int RunJavaScript(const std::string& text, const std::string& name, int lineOffset) {
  duk_context* ctx = duk_create_heap(nullptr, nullptr, nullptr, nullptr, EngineFailed);
  if (ctx == nullptr) {
    std::fprintf(stderr, "%s: the script engine could not be started\n", name.c_str());
    return 1;
  }
  RegisterScriptHost(ctx);
  duk_push_string(ctx, name.c_str());
  if (duk_pcompile_lstring_filename(ctx, 0, text.data(), text.size()) != 0 ||
      duk_pcall(ctx, 0) != DUK_EXEC_SUCCESS)
    ReportError(ctx, name, lineOffset);
  duk_pop(ctx);
  duk_destroy_heap(ctx);
  std::fflush(stderr);
  return 0;
}

}  // namespace velva::setup
