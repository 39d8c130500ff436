// Fault signals and the jump back to the guarded call. The handler copies the
// processor state, pops the innermost guard and jumps to it; everything else
// happens after the jump, in ordinary code.
#include "platform/os/fault_guard.h"

#include <execinfo.h>
#include <pthread.h>
#include <setjmp.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os/posix/fault_signals.h"

namespace velva::os {

namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGFPE, SIGILL, SIGBUS};
constexpr size_t kAltStackBytes = 64 * 1024;

struct GuardFrame {
  sigjmp_buf env;
  GuardFrame* outer = nullptr;
  ProcessorFault* fault = nullptr;
};

thread_local GuardFrame* volatile gInnermost = nullptr;  // a fault on another thread is fatal
volatile sig_atomic_t gFatal = 0;
FatalFaultWriter volatile gWriter = nullptr;
ProcessorFault gFatalFault;  // where a fatal fault is described
bool gInstalled = false;
alignas(16) char gAltStack[kAltStackBytes];

void OnFault(int signalNumber, siginfo_t* info, void* context) {
  int savedErrno = errno;
  GuardFrame* frame = gInnermost;
  bool fatal = frame == nullptr || gFatal != 0;
  ProcessorFault& fault = fatal ? gFatalFault : *frame->fault;
  CaptureFault(signalNumber, *info, context, savedErrno, fault);
  if (fatal) {
    if (FatalFaultWriter writer = gWriter) writer(fault);
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);  // delivered on return: the usual end of a crashed program
    return;
  }
  gInnermost = frame->outer;
  fault.frameCount = backtrace(fault.frames, kMaxFaultFrames);
  // The guarded call saved no signal mask (that costs a system call on every
  // call); unblock this signal here so the next fault is caught as well.
  sigset_t handled;
  sigemptyset(&handled);
  sigaddset(&handled, signalNumber);
  pthread_sigmask(SIG_UNBLOCK, &handled, nullptr);
  siglongjmp(frame->env, 1);
}

bool InstallHandlers() {
  stack_t altStack{};
  altStack.ss_sp = gAltStack;
  altStack.ss_size = sizeof gAltStack;
  if (sigaltstack(&altStack, nullptr) != 0) return false;
  void* warmUp[2];
  backtrace(warmUp, 2);  // loads the unwinder now rather than inside the handler
  struct sigaction action {};
  action.sa_sigaction = OnFault;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int signalNumber : kFaultSignals)
    if (sigaction(signalNumber, &action, nullptr) != 0) return false;
  return true;
}

}  // namespace

bool InstallFaultHandlers(FatalFaultWriter writer) {
  gWriter = writer;
  if (!gInstalled) gInstalled = InstallHandlers();
  return gInstalled;
}

bool RunFaultGuarded(void (*call)(void*), void* data, ProcessorFault& fault) {
  GuardFrame frame;
  frame.outer = gInnermost;
  frame.fault = &fault;
  if (sigsetjmp(frame.env, 0) != 0) return false;  // the handler popped the frame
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
  while (size > 0) {
    ssize_t put = write(STDERR_FILENO, text, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    text += put;
    size -= size_t(put);
  }
}

const char* SystemErrorDescription(int error) { return strerrordesc_np(error); }

}  // namespace velva::os
