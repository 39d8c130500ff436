/*
 * Copies processor state out of a signal handler's ucontext into a CapturedFault, picking the
 * register set per architecture at compile time. CaptureFault fills the signal data, registers and
 * access details and clears the call chain; ZeroRegisters reuses the same register list on a
 * zeroed context, and ClassifyCapture hands the copied fields to ClassifyFault.
 */
#include "game/crash/fault_capture.h"

#include <ucontext.h>

namespace velva::game {

#if defined(__x86_64__)
const char* const kInstructionPointerName = "RIP";
#elif defined(__aarch64__)
const char* const kInstructionPointerName = "PC";
#else
const char* const kInstructionPointerName = "EIP";
#endif

namespace {

// Returns how many lines it wrote: eight on x86-64 and AArch64, one elsewhere, where the
// instruction pointer is reported as 0. `out` must hold kMaxRegisters, which the static_assert
// ties to each list.
size_t CaptureRegisters(const ucontext_t& context, uint64_t& ip, NamedValue* out) {
#if defined(__x86_64__)
  const greg_t* g = context.uc_mcontext.gregs;
  auto v = [&](int r) { return static_cast<uint64_t>(g[r]); };
  ip = v(REG_RIP);
  const NamedValue values[] = {{"RAX", v(REG_RAX)},   {"RBX", v(REG_RBX)},
                               {"RCX", v(REG_RCX)},   {"RDX", v(REG_RDX)},
                               {"RBP", v(REG_RBP)},   {"RDI", v(REG_RDI)},
                               {"SegCS", v(REG_CSGSFS) & 0xFFFF}, {"FFlags", v(REG_EFL)}};
#elif defined(__aarch64__)
  const auto& m = context.uc_mcontext;
  ip = m.pc;
  const NamedValue values[] = {{"X0", m.regs[0]}, {"X1", m.regs[1]}, {"X2", m.regs[2]},
                               {"X3", m.regs[3]}, {"FP", m.regs[29]}, {"LR", m.regs[30]},
                               {"SP", m.sp},      {"FFlags", m.pstate}};
#else
  (void)context;
  ip = 0;
  const NamedValue values[] = {{"FFlags", 0}};
#endif
  static_assert(sizeof values / sizeof values[0] <= kMaxRegisters);
  size_t count = sizeof values / sizeof values[0];
  for (size_t i = 0; i < count; ++i) out[i] = values[i];
  return count;
}

void CaptureAccess(const ucontext_t& context, CapturedFault& fault) {
#if defined(__x86_64__)
  const greg_t* g = context.uc_mcontext.gregs;
  fault.stackPointer = static_cast<uintptr_t>(g[REG_RSP]);
  // Only x86-64 marks the access direction as known; AArch64 sets just the stack pointer, and
  // other targets leave `fault` as it was.
  fault.knownAccess = true;
  fault.writeAccess = (g[REG_ERR] & 2) != 0;  // page-fault error code: write
#elif defined(__aarch64__)
  fault.stackPointer = context.uc_mcontext.sp;
#else
  (void)context;
  (void)fault;
#endif
}

}  // namespace

void CaptureFault(int signalNumber, const siginfo_t& info, const void* context, int savedErrno,
                  CapturedFault& fault) {
  const auto& processor = *static_cast<const ucontext_t*>(context);
  fault.signalNumber = signalNumber;
  fault.signalCode = info.si_code;
  fault.faultAddress = reinterpret_cast<uintptr_t>(info.si_addr);
  fault.savedErrno = savedErrno;
  fault.registerCount = CaptureRegisters(processor, fault.instructionPointer, fault.registers);
  CaptureAccess(processor, fault);
  fault.frameCount = 0;
}

// Running a zeroed context through CaptureRegisters keeps the names identical to a real fault's,
// each value 0.
size_t ZeroRegisters(NamedValue* out) {
  ucontext_t zero{};
  uint64_t ignoredIp = 0;
  return CaptureRegisters(zero, ignoredIp, out);
}

ErrorKind ClassifyCapture(const CapturedFault& fault) {
  return ClassifyFault(fault.signalNumber, fault.signalCode, fault.faultAddress,
                       fault.stackPointer);
}

}  // namespace velva::game
