// Processor faults through a vectored exception handler: it copies the
// processor state, pops the innermost guard and resumes the thread in a small
// function that jumps back to the guarded call. Everything else happens
// after the jump, in ordinary code. Faults outside a guard reach the
// unhandled-exception filter, which hands them to the fatal writer.
#include "platform/os/fault_guard.h"

#include "platform/os/windows/windows_api.h"

#include <malloc.h>  // _resetstkoflw

#include <iterator>

#include "platform/os/windows/fault_capture.h"

namespace velva::os {

namespace {

struct GuardFrame {
  void* env[5];  // the jump buffer of __builtin_setjmp
  GuardFrame* outer = nullptr;
  ProcessorFault* fault = nullptr;
};

constexpr size_t kJumpStackBytes = 4096;

thread_local GuardFrame* volatile gInnermost = nullptr;  // a fault on another thread is fatal
// The jump back starts on a stack of its own: the faulting one may be exhausted.
alignas(16) thread_local char gJumpStack[kJumpStackBytes];
volatile LONG gFatal = 0;
FatalFaultWriter volatile gWriter = nullptr;
ProcessorFault gFatalFault;  // where a fatal fault is described
PVOID gHandler = nullptr;

[[noreturn]] __attribute__((noinline)) void JumpBack(GuardFrame* frame) { __builtin_longjmp(frame->env, 1); }

// First chance, before any handler of the faulting code: a fault inside a
// guarded call goes back to the guard.
LONG CALLBACK OnException(EXCEPTION_POINTERS* info) {
  const EXCEPTION_RECORD& record = *info->ExceptionRecord;
  GuardFrame* frame = gInnermost;
  if (frame == nullptr || gFatal != 0 || !IsProcessorFault(record.ExceptionCode)) return EXCEPTION_CONTINUE_SEARCH;
  CaptureFault(record, *info->ContextRecord, GetLastError(), true, *frame->fault);
  gInnermost = frame->outer;
  CONTEXT& context = *info->ContextRecord;
  // As if JumpBack(frame) had been called: argument in RCX, a return slot on the stack.
  context.Rcx = reinterpret_cast<DWORD64>(frame);
  context.Rsp = reinterpret_cast<DWORD64>(gJumpStack + kJumpStackBytes) - 8;
  context.Rip = reinterpret_cast<DWORD64>(&JumpBack);
  return EXCEPTION_CONTINUE_EXECUTION;
}

// Last chance: a fault nobody handled is fatal. The writer gets it, then the
// system ends the program as it ends a crashed one. (Faults the system's own
// code expects and handles never get here.)
LONG WINAPI OnUnhandled(EXCEPTION_POINTERS* info) {
  const EXCEPTION_RECORD& record = *info->ExceptionRecord;
  if (IsProcessorFault(record.ExceptionCode)) {
    CaptureFault(record, *info->ContextRecord, GetLastError(), false, gFatalFault);
    if (FatalFaultWriter writer = gWriter) writer(gFatalFault);
  }
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

bool InstallFaultHandlers(FatalFaultWriter writer) {
  gWriter = writer;
  if (gHandler == nullptr) {
    gHandler = AddVectoredExceptionHandler(1, OnException);
    if (gHandler != nullptr) SetUnhandledExceptionFilter(OnUnhandled);
  }
  return gHandler != nullptr;
}

bool RunFaultGuarded(void (*call)(void*), void* data, ProcessorFault& fault) {
  GuardFrame frame;
  frame.outer = gInnermost;
  frame.fault = &fault;
  if (gHandler == nullptr) InstallFaultHandlers(gWriter);
  if (__builtin_setjmp(frame.env) != 0) {  // the handler popped the frame
    // The stack's guard page was used up by the overflow: without it the
    // next overflow would end the program unasked.
    if (fault.code == CODE_STACK_OVERFLOW) _resetstkoflw();
    return false;
  }
  gInnermost = &frame;
  try {
    call(data);
  } catch (...) {
    gInnermost = frame.outer;
    throw;
  }
  gInnermost = frame.outer;
  return true;
}

void SetFaultsFatal(bool fatal) { gFatal = fatal ? 1 : 0; }

void WriteStandardError(const char* text, size_t size) {
  HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
  while (size > 0 && errors != nullptr && errors != INVALID_HANDLE_VALUE) {
    DWORD put = 0;
    if (!WriteFile(errors, text, DWORD(size > 65536 ? 65536 : size), &put, nullptr) || put == 0) return;
    text += put;
    size -= put;
  }
}

// The system's message for an error number, in a buffer of this thread.
const char* SystemErrorDescription(int error) {
  thread_local wchar_t wide[512];
  thread_local char text[1024];
  DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, DWORD(error),
                                MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), wide, DWORD(std::size(wide)), nullptr);
  // Without the full stop and line break the system puts at the end.
  while (length > 0 && (wide[length - 1] == L'\r' || wide[length - 1] == L'\n' || wide[length - 1] == L'.'))
    --length;
  if (length == 0) return nullptr;
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide, int(length), text, sizeof text - 1, nullptr, nullptr);
  text[size] = 0;
  return text;
}

}  // namespace velva::os
