// What happens with a run-time error: the report, the dialog or standard
// error, and going on or ending. Catching the processor fault itself is the
// platform's (platform/os/fault_guard.h); exceptions are caught here.
#include "game/crash/crash_guard.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>

#include "game/crash/crash_dialog.h"
#include "game/crash/crash_report.h"
#include "game/crash/fault_report.h"
#include "game/crash/mail_opener.h"
#include "platform/os/fault_guard.h"
#include "platform/os/process.h"
#include "platform/os/program_path.h"
#include "platform/ui/display.h"

#ifndef VELVA_CRASH_REPORT_ADDRESS
#define VELVA_CRASH_REPORT_ADDRESS ""
#endif
#ifndef VELVA_CRASH_SOURCE_DIR
#define VELVA_CRASH_SOURCE_DIR ""
#endif

namespace velva::game {
namespace {

constexpr int kEndExitCode = 1;
constexpr const char* kFatalIntro = "Run-time error, the program ends:\n";

struct Settings {
  bool installed = false;
  bool headless = false;
  ProgramFiles files;
  char programName[256] = "";  // copy the fault handler can read without allocating
  MainWindowHandle mainWindow = MainWindowHandle::NoWindow;
  std::string lastReport;
  int errorCount = 0;
  FaultKind armed = FaultKind::None;
};

Settings gSettings;
os::ProcessorFault gFault;  // one fault is reported at a time

// Last words when no guarded call can take the fault, or the report itself
// failed: the report without source position on standard error. Runs inside
// the fault handler: no allocation.
void WriteFatalReport(const os::ProcessorFault& fault) {
  static char text[4096];
  size_t length = FatalFaultReport(fault, gSettings.programName, text, sizeof text - 1);
  size_t plain = 0;  // line breaks as on the other reports on standard error
  for (size_t i = 0; i < length; ++i)
    if (text[i] != '\r') text[plain++] = text[i];
  text[plain++] = '\n';
  os::WriteStandardError(kFatalIntro, std::strlen(kFatalIntro));
  os::WriteStandardError(text, plain);
}

[[noreturn]] void EndProgram() {
  std::fflush(stdout);
  std::fflush(stderr);
  os::EndProcessNow(kEndExitCode);
}

// The dialog, or standard error when there is no dialog. An error inside the
// dialog ends the program with the report on standard error.
void ShowReport(const std::string& report) {
  gSettings.lastReport = report;
  ++gSettings.errorCount;
  if (gSettings.headless || !ui::DisplayAvailable()) {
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

// While a report is made, a further fault ends the program.
bool ReportFault(const os::ProcessorFault& fault) {
  os::SetFaultsFatal(true);
  ShowReport(FaultReport(fault, gSettings.files));
  os::SetFaultsFatal(false);
  return false;
}

struct ThrownError {
  std::string what;
  int savedErrno = 0;
};

bool ReportException(const ThrownError& thrown) {
  os::SetFaultsFatal(true);
  ShowReport(ExceptionReport(thrown.what, thrown.savedErrno, gSettings.files));
  os::SetFaultsFatal(false);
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

// The running program's file, or `fallback` when the system cannot tell.
std::string ExecutablePath(const std::string& fallback) {
  std::string path = os::ProgramPath();
  return path.empty() ? fallback : path;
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
  if (!gSettings.installed) {
    gSettings.installed = os::InstallFaultHandlers(WriteFatalReport);
    if (gSettings.installed) std::set_terminate(OnTerminate);
  }
  return gSettings.installed;
}

bool RunGuardedCall(const std::function<void()>& call) {
  ThrownError thrown;
  bool completed = false;
  auto guarded = [&] { completed = CallCatching(call, thrown); };
  if (!os::RunFaultGuarded(guarded, gFault)) return ReportFault(gFault);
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

void SetCrashMainWindow(MainWindowHandle window) { gSettings.mainWindow = window; }

const std::string& LastCrashReport() { return gSettings.lastReport; }

int CrashErrorCount() { return gSettings.errorCount; }

}  // namespace velva::game
