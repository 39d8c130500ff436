// The POSIX backend's reading of fault signals: which error code and text
// each signal and si_code stands for.
#include "platform/os/posix/fault_signals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

using namespace velva::os;

namespace {

// Each signal number and si_code pair maps to one error code, and different pairs may share a
// code, as both SIGSEGV codes give CODE_ACCESS_VIOLATION.
TEST(FaultSignals, EachSignalHasItsCode) {
  struct Case {
    int signalNumber, signalCode;
    uint32_t code;
  };
  const Case cases[] = {
      {SIGSEGV, SEGV_MAPERR, CODE_ACCESS_VIOLATION},
      {SIGSEGV, SEGV_ACCERR, CODE_ACCESS_VIOLATION},
      {SIGFPE, FPE_INTDIV, CODE_INTEGER_DIVIDE_BY_ZERO},
      {SIGFPE, FPE_INTOVF, CODE_INTEGER_OVERFLOW},
      {SIGFPE, FPE_FLTDIV, CODE_FLOAT_DIVIDE_BY_ZERO},
      {SIGFPE, FPE_FLTINV, CODE_FLOAT_INVALID_OPERATION},
      {SIGILL, ILL_ILLOPN, CODE_ILLEGAL_INSTRUCTION},
      {SIGILL, ILL_PRVOPC, CODE_PRIVILEGED_INSTRUCTION},
      {SIGBUS, BUS_ADRALN, CODE_DATATYPE_MISALIGNMENT},
      {SIGBUS, BUS_ADRERR, CODE_IN_PAGE_ERROR},
  };
  for (const Case& c : cases) {
    FaultClass kind = ClassifySignal(c.signalNumber, c.signalCode);
    EXPECT_EQ(kind.code, c.code) << "signal " << c.signalNumber << " code " << c.signalCode;
    // The description must be real text longer than five characters, not just an empty string.
    EXPECT_GT(std::string(kind.description).size(), 5u);
  }
}

TEST(FaultSignals, InvalidAccessJustBelowTheStackIsAStackOverflow) {
  const uintptr_t sp = 0x7FFF00100000;
  struct Case {
    uintptr_t address;
    uint32_t code;
  };
  // These cases mark out the window: from just below sp down to exactly 64 KiB below it is a stack
  // overflow, while one byte further, any address above sp, or a low address is an access
  // violation.
  const Case cases[] = {{sp - 8, CODE_STACK_OVERFLOW},
                        {sp - 64 * 1024, CODE_STACK_OVERFLOW},
                        {sp - 64 * 1024 - 1, CODE_ACCESS_VIOLATION},
                        {sp + 4096, CODE_ACCESS_VIOLATION},
                        {0x10, CODE_ACCESS_VIOLATION}};
  for (const Case& c : cases) {
    EXPECT_EQ(ClassifySignal(SIGSEGV, SEGV_MAPERR, c.address, sp).code, c.code) << std::hex << c.address;
  }
  // With a stack pointer of 0, subtracting 64 KiB would wrap around, yet a low address must still
  // read as an access violation.
  EXPECT_EQ(ClassifySignal(SIGSEGV, SEGV_MAPERR, 0x10, 0).code, CODE_ACCESS_VIOLATION);
}

}  // namespace
