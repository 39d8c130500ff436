// Fault capture and recovery. The signal handler only copies the processor
// state and jumps back to the guarded call; building the report, finding the
// source line and showing the dialog happen afterwards in ordinary code.
#include "game/crash/crash_guard.h"

#include <execinfo.h>
#include <pthread.h>
#include <setjmp.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>

#include "game/crash/crash_dialog.h"
#include "game/crash/crash_report.h"
#include "game/crash/fault_capture.h"
#include "game/crash/fault_report.h"
#include "game/crash/mail_opener.h"

#ifndef VELVA_CRASH_REPORT_ADDRESS
#define VELVA_CRASH_REPORT_ADDRESS ""
#endif
#ifndef VELVA_CRASH_SOURCE_DIR
#define VELVA_CRASH_SOURCE_DIR ""
#endif

namespace velva::game {
namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGFPE, SIGILL, SIGBUS};
constexpr int kEndExitCode = 1;
constexpr size_t kAltStackBytes = 64 * 1024;
constexpr const char* kFatalIntro = "Run-time error, the program ends:\n";

struct GuardFrame {
  sigjmp_buf env;
  GuardFrame* outer = nullptr;
};

struct Settings {
  bool installed = false;
  bool headless = false;
  ProgramFiles files;
  char programName[256] = "";  // copy the handler can read without allocating
  Fl_Window* mainWindow = nullptr;
  std::string lastReport;
  int errorCount = 0;
  FaultKind armed = FaultKind::None;
};

thread_local GuardFrame* volatile gInnermost = nullptr;  // a fault on another thread is fatal
volatile sig_atomic_t gReporting = 0;  // a report or dialog is being made
CapturedFault gFault;                  // written by the handler, read after the jump back
Settings gSettings;
alignas(16) char gAltStack[kAltStackBytes];

// Last words when no guarded call can take the fault, or the report itself
// failed: the report without source position on standard error.
void WriteFatalReport() {
  static char text[4096];
  size_t length = FatalFaultReport(gFault, gSettings.programName, text, sizeof text - 1);
  size_t plain = 0;  // line breaks as on the other reports on standard error
  for (size_t i = 0; i < length; ++i)
    if (text[i] != '\r') text[plain++] = text[i];
  text[plain++] = '\n';
  (void)!write(STDERR_FILENO, kFatalIntro, std::strlen(kFatalIntro));
  (void)!write(STDERR_FILENO, text, plain);
}

void OnFault(int signalNumber, siginfo_t* info, void* context) {
  int savedErrno = errno;
  CaptureFault(signalNumber, *info, context, savedErrno, gFault);
  GuardFrame* frame = gInnermost;
  if (frame == nullptr || gReporting != 0) {
    WriteFatalReport();
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);  // delivered on return: the usual end of a crashed program
    return;
  }
  gInnermost = frame->outer;
  gFault.frameCount = backtrace(gFault.frames, kMaxFrames);
  // The guarded call saved no signal mask (that costs a system call on every
  // call); unblock this signal here so the next fault is caught as well.
  sigset_t handled;
  sigemptyset(&handled);
  sigaddset(&handled, signalNumber);
  pthread_sigmask(SIG_UNBLOCK, &handled, nullptr);
  siglongjmp(frame->env, 1);
}

[[noreturn]] void EndProgram() {
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(kEndExitCode);
}

// The dialog, or standard error when there is no dialog. An error inside the
// dialog ends the program with the report on standard error.
void ShowReport(const std::string& report) {
  gSettings.lastReport = report;
  ++gSettings.errorCount;
  if (gSettings.headless || !DisplayAvailable()) {
    std::fprintf(stderr, "Run-time error:\n%s\n\n", WithoutCarriageReturns(report).c_str());
    return;
  }
  DialogContent content{gSettings.programName, report,
                        BuildMailLink(VELVA_CRASH_REPORT_ADDRESS, report)};
  DialogResult result = DialogResult::End;
  try {
    result = RunCrashDialog(content, gSettings.mainWindow,
                            [](const std::string& link) { OpenMailLink(link); });
  } catch (...) {
    std::fprintf(stderr, "%s%s\n", kFatalIntro, WithoutCarriageReturns(report).c_str());
  }
  if (result == DialogResult::End) EndProgram();
}

bool ReportFault() {
  gReporting = 1;
  ShowReport(FaultReport(gFault, gSettings.files));
  gReporting = 0;
  return false;
}

struct ThrownError {
  std::string what;
  int savedErrno = 0;
};

bool ReportException(const ThrownError& thrown) {
  gReporting = 1;
  ShowReport(ExceptionReport(thrown.what, thrown.savedErrno, gSettings.files));
  gReporting = 0;
  return false;
}

std::string WhatOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "Unknown exception";
}

// An exception that no guarded call caught: report it, then end as usual.
[[noreturn]] void OnTerminate() {
  int savedErrno = errno;
  if (std::exception_ptr active = std::current_exception()) {
    std::string report = ExceptionReport(WhatOf(active), savedErrno, gSettings.files);
    std::fprintf(stderr, "%s%s\n", kFatalIntro, WithoutCarriageReturns(report).c_str());
  }
  std::abort();
}

// Deliberate faults. The addresses and divisor come through volatile objects
// so the compiler keeps the faulting instruction as written.
[[gnu::noinline]] void TriggerFault(FaultKind kind) {
  static volatile uintptr_t unmappedAddress = 16;
  static volatile int dividend = 7;
  static volatile int zero = 0;
  static volatile int quotient = 0;
  (void)quotient;
  switch (kind) {
    case FaultKind::None:
      return;
    case FaultKind::InvalidAccess:
      *reinterpret_cast<volatile int*>(unmappedAddress) = 1;
      return;
    case FaultKind::DivideByZero:
      quotient = dividend / zero;
      return;
    case FaultKind::IllegalInstruction:
      __builtin_trap();
    case FaultKind::Exception:
      throw std::runtime_error("Deliberate test error");
  }
}

// Runs the armed fault and the call; an exception becomes `thrown`.
[[gnu::noinline]] bool CallCatching(const std::function<void()>& call, ThrownError& thrown) {
  try {
    FaultKind armed = gSettings.armed;
    gSettings.armed = FaultKind::None;
    errno = 0;  // an old error of an earlier step must not show up in this report
    TriggerFault(armed);
    call();
    return true;
  } catch (const std::exception& error) {
    thrown.what = error.what();
  } catch (...) {
    thrown.what = "Unknown exception";
  }
  thrown.savedErrno = errno;
  return false;
}

std::string ExecutablePath(const std::string& fallback) {
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return fallback;
  return std::string(path, static_cast<size_t>(length));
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
  std::set_terminate(OnTerminate);
  return true;
}

}  // namespace

bool InstallCrashGuard(bool headless, const std::string& programPath) {
  std::string shownPath = programPath.empty() ? ExecutablePath("velvadeck") : programPath;
  gSettings.headless = headless;
  gSettings.files.executable = ExecutablePath(programPath);
  gSettings.files.programName = std::string(ProgramFileName(shownPath));
  gSettings.files.sourceTree = VELVA_CRASH_SOURCE_DIR;
  std::snprintf(gSettings.programName, sizeof gSettings.programName, "%s",
                gSettings.files.programName.c_str());
  if (!gSettings.installed) gSettings.installed = InstallHandlers();
  return gSettings.installed;
}

bool RunGuardedCall(const std::function<void()>& call) {
  GuardFrame frame;
  frame.outer = gInnermost;
  if (sigsetjmp(frame.env, 0) != 0) return ReportFault();  // the handler popped the frame
  gInnermost = &frame;
  ThrownError thrown;
  bool completed = CallCatching(call, thrown);
  gInnermost = frame.outer;
  return completed || ReportException(thrown);
}

bool RunGuarded(GameEntry entry, GameState& state) {
  if (entry == nullptr) return true;
  return RunGuardedCall([entry, &state] { entry(state); });
}

void ArmFault(FaultKind kind) { gSettings.armed = kind; }

bool ParseFaultKind(std::string_view text, FaultKind& kind) {
  static const std::pair<std::string_view, FaultKind> kWords[] = {
      {"access", FaultKind::InvalidAccess},
      {"divide", FaultKind::DivideByZero},
      {"illegal", FaultKind::IllegalInstruction},
      {"exception", FaultKind::Exception},
  };
  for (const auto& [word, value] : kWords) {
    if (text == word) {
      kind = value;
      return true;
    }
  }
  return false;
}

void SetCrashMainWindow(Fl_Window* window) { gSettings.mainWindow = window; }

const std::string& LastCrashReport() { return gSettings.lastReport; }

int CrashErrorCount() { return gSettings.errorCount; }

}  // namespace velva::game
