// The fault guard on its own: a fault inside a guarded call comes back as a
// description, guards nest, exceptions pass through, and fatal mode ends.
#include "platform/os/fault_guard.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

using namespace velva::os;

namespace {

// Volatile, so the compiler must load the address at run time and perform the store rather than
// treat a write through a constant address as known undefined behaviour.
volatile uintptr_t gUnmapped = 32;

// Kept out of line so the faulting store happens inside a function call of its own.
[[gnu::noinline]] void WriteUnmapped() { *reinterpret_cast<volatile int*>(gUnmapped) = 1; }

class FaultGuard : public ::testing::Test {
 protected:
  // Installed with no fatal writer, so a fault inside a guard is only reported back to the caller.
  void SetUp() override { ASSERT_TRUE(InstallFaultHandlers(nullptr)); }
};

TEST_F(FaultGuard, AFaultCutsTheCallShortAndIsDescribed) {
  ProcessorFault fault;
  bool after = false;
  auto call = [&] {
    WriteUnmapped();
    after = true;
  };
  // False means the call faulted; after stays false, which shows the rest of the lambda never ran.
  EXPECT_FALSE(RunFaultGuarded(call, fault));
  EXPECT_FALSE(after);
  EXPECT_EQ(fault.code, CODE_ACCESS_VIOLATION);
  EXPECT_STREQ(fault.description, "Access violation");
  // The reported address is the data address of the failed store, not the instruction address.
  EXPECT_EQ(fault.address, 32u);
#if defined(__x86_64__)
  EXPECT_EQ(fault.access, FaultAccess::Write);
#endif
  EXPECT_NE(fault.instructionPointer, 0u);
  EXPECT_GT(fault.registerCount, 0u);
  EXPECT_GT(fault.frameCount, 0);

  // The same fault record is reused; a call that does not fault returns true.
  auto fine = [&] { after = true; };
  EXPECT_TRUE(RunFaultGuarded(fine, fault));
  EXPECT_TRUE(after);
}

TEST_F(FaultGuard, GuardsNestAndExceptionsPassThrough) {
  ProcessorFault inner, outer;
  bool innerResult = true, outerGoesOn = false;
  auto outerCall = [&] {
    auto throwing = [] { throw std::runtime_error("through"); };
    // An exception thrown inside the guarded call leaves RunFaultGuarded unchanged and is caught
    // here.
    EXPECT_THROW(RunFaultGuarded(throwing, inner), std::runtime_error);
    auto faulting = [] { WriteUnmapped(); };
    innerResult = RunFaultGuarded(faulting, inner);
    outerGoesOn = true;
  };
  EXPECT_TRUE(RunFaultGuarded(outerCall, outer));
  EXPECT_FALSE(innerResult);
  EXPECT_TRUE(outerGoesOn);
  EXPECT_EQ(inner.code, CODE_ACCESS_VIOLATION);
  // A fault is reported only to the innermost guard; the outer record keeps its initial code of 0.
  EXPECT_EQ(outer.code, 0u) << "the outer guard saw nothing";
}

TEST_F(FaultGuard, RegistersOfAnErrorWithoutStateAreZero) {
  FaultRegister registers[kMaxFaultRegisters];
  // Fills the array with named registers whose values are all zero and returns how many entries it
  // filled.
  size_t count = ZeroFaultRegisters(registers);
  ASSERT_GT(count, 0u);
  for (size_t i = 0; i < count; ++i) {
    EXPECT_EQ(registers[i].value, 0u);
    EXPECT_GT(std::strlen(registers[i].name), 0u);
  }
}

// The length leaves out the terminating NUL of the array.
void WriteFatal(const ProcessorFault& fault) {
  const char text[] = "fatal writer ran\n";
  if (fault.code == CODE_ACCESS_VIOLATION) WriteStandardError(text, sizeof text - 1);
}

TEST(FaultGuardDeath, FatalModeEndsEvenInsideAGuard) {
  // The block runs in a child process, and the death check matches the text on standard error, so
  // the fatal writer must run and the process must end even though a guard is active.
  EXPECT_DEATH(
      {
        InstallFaultHandlers(WriteFatal);
        SetFaultsFatal(true);
        ProcessorFault fault;
        auto call = [] { WriteUnmapped(); };
        RunFaultGuarded(call, fault);
      },
      "fatal writer ran");
}

TEST(SystemErrors, HaveTexts) {
#ifdef _WIN32
  // The system's own numbering (2: the file was not found), in its words.
  const char* text = SystemErrorDescription(2);
  ASSERT_NE(text, nullptr);
  EXPECT_GT(std::strlen(text), 0u);
  EXPECT_EQ(std::strchr(text, '\n'), nullptr);
#else
  EXPECT_STREQ(SystemErrorDescription(ENOENT), std::strerror(ENOENT));
#endif
  // An unknown error number gives null rather than text.
  EXPECT_EQ(SystemErrorDescription(-12345), nullptr);
}

}  // namespace
