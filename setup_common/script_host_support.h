// Helpers shared by the script host objects. Host functions do their work
// in a body that uses C++ objects freely and reports failure through
// HostFail; the engine's error is raised afterwards, in a frame that holds
// no C++ object, because the engine unwinds with longjmp.
#pragma once

#include <string>

#include "duktape.h"

namespace velva::setup::script_host {

// Marks the current call as failed with message; bodies then return kFailed.
constexpr int kFailed = -1;
int HostFail(const std::string& message);
// The message of the last failure.
const char* LastFailure();

// Argument index as text ("" when missing), as a native path, as a flag
// (fallback when missing or undefined), as a number.
std::string TextArg(duk_context* ctx, int index);
std::string PathArg(duk_context* ctx, int index);
bool FlagArg(duk_context* ctx, int index, bool fallback);
double NumberArg(duk_context* ctx, int index, double fallback);

// Wraps a body into an engine function.
template <int (*Body)(duk_context*)>
duk_ret_t HostFunction(duk_context* ctx) {
  int result = Body(ctx);
  if (result != kFailed) return result;
  // No C file and line: the error is blamed on the script line that called.
  duk_error_raw(ctx, DUK_ERR_ERROR, nullptr, 0, "%s", LastFailure());
  return 0;  // not reached
}

// The object on top of the stack gets these functions as methods.
struct Method {
  const char* name;
  duk_c_function function;
  duk_idx_t arguments;  // DUK_VARARGS for optional ones
};
void AddMethods(duk_context* ctx, const Method* methods, size_t count);

// Pushes the host objects.
void PushFileSystemObject(duk_context* ctx);
void PushShellObject(duk_context* ctx);

}  // namespace velva::setup::script_host
