// Fault capture and recovery. The signal handler only copies the processor
// state and jumps back to the guarded call; building the report, finding the
// source line and showing the dialog happen afterwards in ordinary code.
#include "game/crash/crash_guard.h"

#include <execinfo.h>
#include <pthread.h>
#include <setjmp.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>

#include "game/crash/crash_dialog.h"
#include "game/crash/crash_report.h"
#include "game/crash/mail_opener.h"
#include "game/crash/source_position.h"

#ifndef VELVA_CRASH_REPORT_ADDRESS
#define VELVA_CRASH_REPORT_ADDRESS ""
#endif
#ifndef VELVA_CRASH_SOURCE_DIR
#define VELVA_CRASH_SOURCE_DIR ""
#endif

namespace crash {
namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGFPE, SIGILL, SIGBUS};
constexpr int kEndExitCode = 1;
constexpr int kMaxFrames = 24;
constexpr int kMaxCallers = 8;
constexpr size_t kMaxRegisters = 8;
constexpr size_t kAltStackBytes = 64 * 1024;

struct GuardFrame {
  sigjmp_buf env;
  GuardFrame* outer = nullptr;
};

// What the handler copies out of the fault; read only after the jump back.
struct CapturedFault {
  int signalNumber = 0;
  int signalCode = 0;
  uintptr_t faultAddress = 0;
  uintptr_t stackPointer = 0;
  bool knownAccess = false;  // whether `writeAccess` could be read from the processor
  bool writeAccess = false;
  int savedErrno = 0;
  uint64_t instructionPointer = 0;
  NamedValue registers[kMaxRegisters] = {};
  size_t registerCount = 0;
  void* frames[kMaxFrames] = {};
  int frameCount = 0;
};

struct Settings {
  bool installed = false;
  bool headless = false;
  std::string programPath;  // as given, for the program's name
  std::string symbolPath;   // the executable file itself, for addr2line
  char programName[256] = "";
  Fl_Window* mainWindow = nullptr;
  std::string lastReport;
  int errorCount = 0;
  FaultKind armed = FaultKind::None;
};

thread_local GuardFrame* volatile gInnermost = nullptr;  // a fault on another thread is fatal
volatile sig_atomic_t gReporting = 0;  // a report or dialog is being made
CapturedFault gFault;
Settings gSettings;
alignas(16) char gAltStack[kAltStackBytes];

#if defined(__x86_64__)
constexpr const char* kIpName = "RIP";
#elif defined(__aarch64__)
constexpr const char* kIpName = "PC";
#else
constexpr const char* kIpName = "EIP";
#endif

size_t CaptureRegisters(const ucontext_t* context, uint64_t& ip, NamedValue* out) {
#if defined(__x86_64__)
  const greg_t* g = context->uc_mcontext.gregs;
  auto v = [&](int r) { return static_cast<uint64_t>(g[r]); };
  ip = v(REG_RIP);
  const NamedValue values[] = {{"RAX", v(REG_RAX)},   {"RBX", v(REG_RBX)},
                               {"RCX", v(REG_RCX)},   {"RDX", v(REG_RDX)},
                               {"RBP", v(REG_RBP)},   {"RDI", v(REG_RDI)},
                               {"SegCS", v(REG_CSGSFS) & 0xFFFF}, {"FFlags", v(REG_EFL)}};
#elif defined(__aarch64__)
  const auto& m = context->uc_mcontext;
  ip = m.pc;
  const NamedValue values[] = {{"X0", m.regs[0]}, {"X1", m.regs[1]}, {"X2", m.regs[2]},
                               {"X3", m.regs[3]}, {"FP", m.regs[29]}, {"LR", m.regs[30]},
                               {"SP", m.sp},      {"FFlags", m.pstate}};
#else
  (void)context;
  ip = 0;
  const NamedValue values[] = {{"FFlags", 0}};
#endif
  size_t count = sizeof values / sizeof values[0];
  for (size_t i = 0; i < count; ++i) out[i] = values[i];
  return count;
}

void CaptureAccess(const ucontext_t* context) {
#if defined(__x86_64__)
  const greg_t* g = context->uc_mcontext.gregs;
  gFault.stackPointer = static_cast<uintptr_t>(g[REG_RSP]);
  gFault.knownAccess = true;
  gFault.writeAccess = (g[REG_ERR] & 2) != 0;  // page-fault error code: write
#elif defined(__aarch64__)
  gFault.stackPointer = context->uc_mcontext.sp;
#else
  (void)context;
#endif
}

ErrorKind FaultKindOfCapture() {
  return ClassifyFault(gFault.signalNumber, gFault.signalCode, gFault.faultAddress,
                       gFault.stackPointer);
}

void Capture(int signalNumber, const siginfo_t* info, void* context, int savedErrno) {
  gFault.signalNumber = signalNumber;
  gFault.signalCode = info->si_code;
  gFault.faultAddress = reinterpret_cast<uintptr_t>(info->si_addr);
  gFault.savedErrno = savedErrno;
  gFault.registerCount = CaptureRegisters(static_cast<const ucontext_t*>(context),
                                          gFault.instructionPointer, gFault.registers);
  CaptureAccess(static_cast<const ucontext_t*>(context));
  gFault.frameCount = 0;
}

// Last words when no guarded call can take the fault, or the report itself
// failed: the report without source position on standard error.
void WriteFatalReport() {
  static char text[4096];
  ErrorKind kind = FaultKindOfCapture();
  ReportFields fields;
  fields.code = kind.code;
  fields.description = kind.description;
  fields.module = gSettings.programName;
  const char* systemError = gFault.savedErrno != 0 ? strerrordesc_np(gFault.savedErrno) : nullptr;
  fields.systemError = systemError != nullptr ? systemError : "";
  fields.instructionPointerName = kIpName;
  fields.instructionPointer = gFault.instructionPointer;
  fields.registers = gFault.registers;
  fields.registerCount = gFault.registerCount;
  size_t length = FormatReport(fields, text, sizeof text - 1);
  size_t plain = 0;  // line breaks as on the other reports on standard error
  for (size_t i = 0; i < length; ++i)
    if (text[i] != '\r') text[plain++] = text[i];
  text[plain++] = '\n';
  const char* intro = "Run-time error, the program ends:\n";
  (void)!write(STDERR_FILENO, intro, std::strlen(intro));
  (void)!write(STDERR_FILENO, text, plain);
}

void OnFault(int signalNumber, siginfo_t* info, void* context) {
  int savedErrno = errno;
  Capture(signalNumber, info, context, savedErrno);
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

std::string ModuleText(const SourcePosition& position) {
  if (position.line == 0) return gSettings.programName;
  return RelativeToSourceTree(position.file, VELVA_CRASH_SOURCE_DIR);
}

// The failing statement: the faulting instruction itself, or, when that lies
// in code without line information (a system library), the nearest caller.
SourcePosition FaultPosition() {
  SourcePosition position;
  uintptr_t ip = gFault.instructionPointer;
  if (LookUpSourcePosition(ip, true, gSettings.symbolPath, position)) return position;
  int first = 0;
  while (first < gFault.frameCount && reinterpret_cast<uintptr_t>(gFault.frames[first]) != ip)
    ++first;
  for (int i = first + 1, tried = 0; i < gFault.frameCount && tried < kMaxCallers; ++i, ++tried) {
    uintptr_t caller = reinterpret_cast<uintptr_t>(gFault.frames[i]);
    if (LookUpSourcePosition(caller, false, gSettings.symbolPath, position)) return position;
  }
  return SourcePosition{};
}

std::string FaultDescription() {
  ErrorKind kind = FaultKindOfCapture();
  std::string text = kind.description;
  if (kind.code == CODE_ACCESS_VIOLATION || gFault.signalNumber == SIGBUS) {
    bool knownAccess = gFault.knownAccess && gFault.signalNumber == SIGSEGV;
    const char* access = !knownAccess ? " at" : gFault.writeAccess ? " writing" : " reading";
    char address[48];
    std::snprintf(address, sizeof address, "%s address 0x%llX", access,
                  static_cast<unsigned long long>(gFault.faultAddress));
    text += address;
  }
  return text;
}

std::string SystemErrorText(int error) { return error != 0 ? std::strerror(error) : ""; }

// One line of text: stray line breaks in a message would split the report.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
  return text;
}

std::string WithoutCarriageReturns(const std::string& text) {
  std::string plain;
  for (char c : text)
    if (c != '\r') plain += c;
  return plain;
}

// The dialog, or standard error when there is no dialog. An error inside the
// dialog ends the program with the report on standard error.
void ShowReport(const std::string& report) {
  gSettings.lastReport = report;
  ++gSettings.errorCount;
  if (!gSettings.headless && DisplayAvailable()) {
    DialogContent content{gSettings.programName, report,
                          BuildMailLink(VELVA_CRASH_REPORT_ADDRESS, report)};
    DialogResult result = DialogResult::End;
    try {
      result = RunCrashDialog(content, gSettings.mainWindow,
                              [](const std::string& link) { OpenMailLink(link); });
    } catch (...) {
      std::fprintf(stderr, "Run-time error, the program ends:\n%s\n",
                   WithoutCarriageReturns(report).c_str());
    }
    if (result == DialogResult::End) EndProgram();
    return;
  }
  std::fprintf(stderr, "Run-time error:\n%s\n\n", WithoutCarriageReturns(report).c_str());
}

bool ReportFault() {
  gReporting = 1;
  SourcePosition position = FaultPosition();
  std::string description = FaultDescription(), module = ModuleText(position);
  std::string systemError = SystemErrorText(gFault.savedErrno);
  ReportFields fields;
  fields.code = FaultKindOfCapture().code;
  fields.description = description.c_str();
  fields.line = position.line;
  fields.module = module.c_str();
  fields.systemError = systemError.c_str();
  fields.instructionPointerName = kIpName;
  fields.instructionPointer = gFault.instructionPointer;
  fields.registers = gFault.registers;
  fields.registerCount = gFault.registerCount;
  ShowReport(BuildReport(fields));
  gReporting = 0;
  return false;
}

struct ThrownError {
  std::string what;
  int savedErrno = 0;
};

std::string ExceptionReport(const ThrownError& thrown) {
  std::string description = OneLine(thrown.what);
  std::string systemError = SystemErrorText(thrown.savedErrno);
  // A throw leaves no processor state behind: the register lines read zero.
  NamedValue registers[kMaxRegisters] = {};
  uint64_t ignoredIp = 0;
  ucontext_t zero{};
  size_t count = CaptureRegisters(&zero, ignoredIp, registers);
  ReportFields fields;
  fields.code = CODE_CPP_EXCEPTION;
  fields.description = description.c_str();
  fields.module = gSettings.programName;
  fields.systemError = systemError.c_str();
  fields.instructionPointerName = kIpName;
  fields.registers = registers;
  fields.registerCount = count;
  return BuildReport(fields);
}

bool ReportException(const ThrownError& thrown) {
  gReporting = 1;
  ShowReport(ExceptionReport(thrown));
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
    std::string report = ExceptionReport({WhatOf(active), savedErrno});
    std::fprintf(stderr, "Run-time error, the program ends:\n%s\n", WithoutCarriageReturns(report).c_str());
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

}  // namespace

bool Install(bool headless, const std::string& programPath) {
  gSettings.headless = headless;
  gSettings.programPath = programPath.empty() ? ExecutablePath("velvadeck") : programPath;
  gSettings.symbolPath = ExecutablePath(programPath);
  std::snprintf(gSettings.programName, sizeof gSettings.programName, "%s",
                std::string(ProgramFileName(gSettings.programPath)).c_str());
  if (gSettings.installed) return true;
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
  gSettings.installed = true;
  return true;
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

void SetMainWindow(Fl_Window* window) { gSettings.mainWindow = window; }

const std::string& LastReport() { return gSettings.lastReport; }

int ErrorCount() { return gSettings.errorCount; }

}  // namespace crash
