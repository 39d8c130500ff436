/*
 * Checks the crash guard. After InstallCrashGuard, RunGuarded and RunGuardedCall run a call and
 * turn a hardware fault, a used-up stack, an armed test fault or any thrown C++ exception into a
 * false result. Each failure raises CrashErrorCount by one and leaves a report text: an exception
 * code, a description, the source line and module, register lines and, if one was set, the system
 * error. The program goes on with the next call. A fault or exception outside any guard ends the
 * process with the report on standard error, and ParseFaultKind turns script words into fault
 * kinds.
 */
#include "game/crash/crash_guard.h"

#if defined(_WIN32)
#include <windows.h>  // the thread's last error, which a report names there
#else
#include <sys/resource.h>  // the stack's size limit
#endif

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/os/fault_guard.h"

using namespace velva::game;

namespace {

// Fault targets come through volatile objects so the compiler keeps the
// faulting instructions as written.
volatile uintptr_t gUnmapped = 16;
// Set only if the code after a faulting statement still runs.
volatile bool gRan = false;

// Points at the faulting write two lines below; adding or removing a line between them breaks the
// line check.
constexpr int kFaultLine = __LINE__ + 2;
// Kept out of line so that the faulting instruction belongs to this function's own frame and
// source line.
[[gnu::noinline]] void WriteThroughBadPointer(GameState&) {
  *reinterpret_cast<volatile int*>(gUnmapped) = 7;
  gRan = true;
}

constexpr int kLibraryCallLine = __LINE__ + 2;
[[gnu::noinline]] void CopyToBadPointer(GameState&) {
  // The fault happens inside memset, yet the report must name this calling line.
  std::memset(reinterpret_cast<void*>(gUnmapped), 0, 64);
  gRan = true;
}

// The system's error numbers: the thread's last error on Windows, errno elsewhere.
void SetSystemError(int error) {
#if defined(_WIN32)
  SetLastError(DWORD(error));
#else
  errno = error;
#endif
}

#if defined(_WIN32)
// Two different error numbers, so a report can show which one was current when the fault happened.
constexpr int kNotFound = ERROR_FILE_NOT_FOUND, kDenied = ERROR_ACCESS_DENIED;
#else
constexpr int kNotFound = ENOENT, kDenied = EACCES;
#endif

[[gnu::noinline]] void FailAfterSettingErrno(GameState&) {
  // Set just before the fault; the report must name this error and not the one left over from
  // earlier.
  SetSystemError(kNotFound);
  *reinterpret_cast<volatile int*>(gUnmapped) = 7;
}

[[gnu::noinline]] void ReadThroughBadPointer(GameState& state) {
  // Reads address 16 + 8 = 24, which the report must give as 0x18.
  state.deckCount = *reinterpret_cast<volatile int*>(gUnmapped + 8);
}

// Each level keeps a buffer alive across the call, so the recursion cannot be
// turned into a loop; only the stack's end stops it.
volatile int gStopDepth = -1;
#if !defined(_WIN32)
// 8 MiB, small enough that the recursion reaches the stack's end quickly.
constexpr rlim_t kStackLimit = 8 * 1024 * 1024;
#endif

// The depth starts at 1 and only grows, so with gStopDepth at -1 the stop never matches; adding
// buffer[0] after the call keeps it from being a tail call.
[[gnu::noinline]] int Recurse(int depth) {
  volatile char buffer[256];
  buffer[0] = static_cast<char>(depth);
  if (depth == gStopDepth) return 0;
  return Recurse(depth + 1) + buffer[0];
}

void MarkRan(GameState&) { gRan = true; }

class CrashGuard : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InstallCrashGuard(true, "/usr/games/velvadeck"));
    // Clears any armed fault so that each test starts with plain calls.
    ArmFault(FaultKind::None);
    gRan = false;
  }
  GameState state_;
};

TEST_F(CrashGuard, InvalidAccessIsReportedWithItsSourceLineAndTheNextCallRuns) {
  int before = CrashErrorCount();
  EXPECT_FALSE(RunGuarded(WriteThroughBadPointer, state_));
  EXPECT_FALSE(gRan) << "the rest of the failed call must be skipped";
  EXPECT_EQ(CrashErrorCount(), before + 1);
  const std::string& report = LastCrashReport();
  // Address 16 is 0x10, and a store is reported as writing.
  EXPECT_EQ(report.rfind("0xC0000005\r\n\tAccess violation writing address 0x10\r\n\r\n", 0), 0u)
      << report;
  EXPECT_NE(report.find("Line:\t" + std::to_string(kFaultLine) +
                        "\r\nModul:\ttests/game/crash/crash_guard_test.cpp\r\n"),
            std::string::npos)
      << report;
  // No system error was set before this fault, so the report has no Dll-Error line.
  EXPECT_EQ(report.find("Dll-Error"), std::string::npos) << report;
  // Register dump lines follow the source location.
  EXPECT_NE(report.find("\r\nRIP\t=\t0x"), std::string::npos) << report;
  EXPECT_NE(report.find("\r\nFFlags\t=\t0x"), std::string::npos) << report;

  EXPECT_TRUE(RunGuarded(MarkRan, state_));
  EXPECT_TRUE(gRan);
}

TEST_F(CrashGuard, ReadAndStackOverflowAreToldApart) {
  EXPECT_FALSE(RunGuarded(ReadThroughBadPointer, state_));
  EXPECT_EQ(
      LastCrashReport().rfind("0xC0000005\r\n\tAccess violation reading address 0x18\r\n", 0), 0u)
      << LastCrashReport();

#if defined(_WIN32)
  // Not under Wine: it ends the process when a thread's stack is used up,
  // before any handler could run (Windows leaves the guard page for it).
#else
  // Keep the stack's end near, whatever limit the test runner was given.
  rlimit stack{};
  ASSERT_EQ(getrlimit(RLIMIT_STACK, &stack), 0);
  // The limit is only ever lowered: an unlimited or larger soft limit is cut to 8 MiB, and a
  // smaller one is kept.
  if (stack.rlim_cur == RLIM_INFINITY || stack.rlim_cur > kStackLimit) {
    stack.rlim_cur = kStackLimit;
    ASSERT_EQ(setrlimit(RLIMIT_STACK, &stack), 0);
  }
  EXPECT_FALSE(RunGuardedCall([] { gRan = Recurse(1) != 0; }));
  // A stack overflow gets its own code, 0xC00000FD, instead of being reported as an access
  // violation.
  EXPECT_EQ(LastCrashReport().rfind("0xC00000FD\r\n\tStack overflow\r\n", 0), 0u)
      << LastCrashReport();
  // After the overflow, the guard must still accept and run the next call.
  EXPECT_TRUE(RunGuarded(MarkRan, state_)) << "the program goes on after the stack ran out";
  EXPECT_TRUE(gRan);
#endif
}

TEST_F(CrashGuard, FaultInsideALibraryNamesTheCallingStatement) {
  EXPECT_FALSE(RunGuarded(CopyToBadPointer, state_));
  EXPECT_NE(LastCrashReport().find("Line:\t" + std::to_string(kLibraryCallLine) +
                              "\r\nModul:\ttests/game/crash/crash_guard_test.cpp\r\n"),
            std::string::npos)
      << LastCrashReport();
}

TEST_F(CrashGuard, SystemErrorOfTheFailedCallIsReported) {
  SetSystemError(kDenied);  // left over from before the call: not this call's error
  EXPECT_FALSE(RunGuarded(FailAfterSettingErrno, state_));
  // The expected text comes from the same description lookup the report uses for kNotFound.
  const char* notFound = velva::os::SystemErrorDescription(kNotFound);
  ASSERT_NE(notFound, nullptr);
  EXPECT_NE(LastCrashReport().find("\r\nDll-Error:\t" + std::string(notFound) + "\r\n"),
      std::string::npos)
      << LastCrashReport();
}

TEST_F(CrashGuard, EveryArmedFaultKindIsCaughtAndTheLoopGoesOn) {
  struct Case {
    FaultKind kind;
    const char* start;
  };
  const Case cases[] = {
      {FaultKind::InvalidAccess, "0xC0000005\r\n\tAccess violation"},
      {FaultKind::DivideByZero, "0xC0000094\r\n\tInteger division by zero\r\n"},
      {FaultKind::IllegalInstruction, "0xC000001D\r\n\tIllegal instruction\r\n"},
      {FaultKind::Exception, "0xE06D7363\r\n\tDeliberate test error\r\n"},
  };
  for (const Case& c : cases) {
    int before = CrashErrorCount();
    gRan = false;
    // The armed fault fires inside the next guarded call, so MarkRan never sets gRan.
    ArmFault(c.kind);
    EXPECT_FALSE(RunGuarded(MarkRan, state_)) << c.start;
    EXPECT_FALSE(gRan) << c.start;
    EXPECT_EQ(CrashErrorCount(), before + 1) << c.start;
    EXPECT_EQ(LastCrashReport().rfind(c.start, 0), 0u) << LastCrashReport();
    // An armed fault fires once; the second call runs normally.
    EXPECT_TRUE(RunGuarded(MarkRan, state_)) << "the fault is used up after one call";
    EXPECT_TRUE(gRan);
  }
}

TEST_F(CrashGuard, ExceptionsOfAnyTypeAreReported) {
  EXPECT_FALSE(RunGuardedCall([] { throw std::out_of_range("card index 99\nout of range"); }));
  // The newline inside the message becomes a space; a thrown exception has no source line, so Line
  // is 0, and Modul names the program.
  EXPECT_EQ(LastCrashReport().rfind("0xE06D7363\r\n\tcard index 99 out of range\r\n\r\nLine:\t0\r\n"
                               "Modul:\tvelvadeck\r\n",
                               0),
            0u)
      << LastCrashReport();
  // A thrown value that is not a std::exception has no message and is reported as an unknown
  // exception.
  EXPECT_FALSE(RunGuardedCall([] { throw 42; }));
  EXPECT_NE(LastCrashReport().find("\tUnknown exception\r\n"), std::string::npos)
      << LastCrashReport();
}

TEST_F(CrashGuard, NestedGuardTakesTheFaultAndTheOuterCallGoesOn) {
  bool innerResult = true, outerFinished = false;
  // The inner RunGuarded takes the fault, so the outer call sees only its false result and goes on
  // to the end.
  EXPECT_TRUE(RunGuardedCall([&] {
    innerResult = RunGuarded(WriteThroughBadPointer, state_);
    outerFinished = true;
  }));
  EXPECT_FALSE(innerResult);
  EXPECT_TRUE(outerFinished);
  // The outer frame is the innermost again: a fault after it is still caught.
  EXPECT_FALSE(RunGuarded(WriteThroughBadPointer, state_));
}

TEST_F(CrashGuard, MissingEntryIsSkipped) {
  int before = CrashErrorCount();
  // A null entry is not called, and the call counts as a success with no error recorded.
  EXPECT_TRUE(RunGuarded(nullptr, state_));
  EXPECT_EQ(CrashErrorCount(), before);
}

TEST(CrashGuardDeath, FaultOutsideAnyGuardEndsWithTheReportOnStandardError) {
  // EXPECT_DEATH runs the block in a child process; the text printed there uses plain LF line
  // ends.
  EXPECT_DEATH(
      {
        InstallCrashGuard(true, "velvadeck");
        *reinterpret_cast<volatile int*>(gUnmapped) = 1;
      },
      "Run-time error, the program ends:\n0xC0000005\n\tAccess violation\n\nLine:\t0\n"
      "Modul:\tvelvadeck\n");
}

[[noreturn]] void ThrowLostCard() { throw std::runtime_error("lost card"); }

TEST(CrashGuardDeath, ExceptionOutsideAnyGuardEndsWithTheReportOnStandardError) {
  EXPECT_DEATH(
      {
        InstallCrashGuard(true, "velvadeck");
        [&]() noexcept { ThrowLostCard(); }();
      },
      "Run-time error, the program ends:\n0xE06D7363\n\tlost card\n");
}

TEST(CrashGuardFaultKind, ParsesTheScriptWords) {
  struct Case {
    const char* text;
    bool known;
    FaultKind kind;
  };
  // Matching is exact and case-sensitive, with no trimming; an unknown word returns false and
  // leaves the kind at None.
  const Case cases[] = {{"access", true, FaultKind::InvalidAccess},
                        {"divide", true, FaultKind::DivideByZero},
                        {"illegal", true, FaultKind::IllegalInstruction},
                        {"exception", true, FaultKind::Exception},
                        {"Access", false, FaultKind::None},
                        {"", false, FaultKind::None},
                        {"access ", false, FaultKind::None}};
  for (const Case& c : cases) {
    FaultKind kind = FaultKind::None;
    EXPECT_EQ(ParseFaultKind(c.text, kind), c.known) << '"' << c.text << '"';
    EXPECT_EQ(kind, c.kind) << '"' << c.text << '"';
  }
}

}  // namespace
