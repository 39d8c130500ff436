// Processor state and error class of a fault signal, copied out of the
// signal's context inside the handler.
#include <ucontext.h>

#include "platform/os/posix/fault_signals.h"

namespace velva::os {

// The label the fault report gives the instruction pointer on this processor.
const char* InstructionPointerName() {
#if defined(__x86_64__)
  return "RIP";
#elif defined(__aarch64__)
  return "PC";
#else
  return "EIP";
#endif
}

namespace {

// How far below the stack pointer a faulting address still counts as a stack overflow: 64 KiB.
constexpr uintptr_t kStackReach = 64 * 1024;

// Copies this processor's register names and values into out and returns their count, which the
// static_assert keeps within kMaxFaultRegisters. ip receives the instruction pointer.
size_t CaptureRegisters(const ucontext_t& context, uint64_t& ip, FaultRegister* out) {
#if defined(__x86_64__)
  const greg_t* g = context.uc_mcontext.gregs;
  auto v = [&](int r) { return static_cast<uint64_t>(g[r]); };
  ip = v(REG_RIP);
  const FaultRegister values[] = {{"RAX", v(REG_RAX)},   {"RBX", v(REG_RBX)},
                                  {"RCX", v(REG_RCX)},   {"RDX", v(REG_RDX)},
                                  {"RBP", v(REG_RBP)},   {"RDI", v(REG_RDI)},
                                  {"SegCS", v(REG_CSGSFS) & 0xFFFF}, {"FFlags", v(REG_EFL)}};
#elif defined(__aarch64__)
  const auto& m = context.uc_mcontext;
  ip = m.pc;
  const FaultRegister values[] = {{"X0", m.regs[0]}, {"X1", m.regs[1]}, {"X2", m.regs[2]},
                                  {"X3", m.regs[3]}, {"FP", m.regs[29]}, {"LR", m.regs[30]},
                                  {"SP", m.sp},      {"FFlags", m.pstate}};
#else
  (void)context;
  ip = 0;
  const FaultRegister values[] = {{"FFlags", 0}};
#endif
  static_assert(sizeof values / sizeof values[0] <= kMaxFaultRegisters);
  size_t count = sizeof values / sizeof values[0];
  for (size_t i = 0; i < count; ++i) out[i] = values[i];
  return count;
}

// The stack pointer and whether the failed access was a write, when this
// processor tells.
void CaptureAccess(const ucontext_t& context, uintptr_t& stackPointer, FaultAccess& access) {
#if defined(__x86_64__)
  const greg_t* g = context.uc_mcontext.gregs;
  stackPointer = static_cast<uintptr_t>(g[REG_RSP]);
  // Bit 1 of the x86 page-fault error code is set for a write access.
  access = (g[REG_ERR] & 2) != 0 ? FaultAccess::Write : FaultAccess::Read;  // page-fault error code
#elif defined(__aarch64__)
  stackPointer = context.uc_mcontext.sp;
  access = FaultAccess::Unknown;
#else
  (void)context;
  stackPointer = 0;
  access = FaultAccess::Unknown;
#endif
}

FaultClass ClassifyFloatingPoint(int code) {
  switch (code) {
    case FPE_INTDIV: return {CODE_INTEGER_DIVIDE_BY_ZERO, "Integer division by zero"};
    case FPE_INTOVF: return {CODE_INTEGER_OVERFLOW, "Integer overflow"};
    case FPE_FLTDIV: return {CODE_FLOAT_DIVIDE_BY_ZERO, "Floating-point division by zero"};
    case FPE_FLTOVF: return {CODE_FLOAT_OVERFLOW, "Floating-point overflow"};
    case FPE_FLTUND: return {CODE_FLOAT_UNDERFLOW, "Floating-point underflow"};
    case FPE_FLTRES: return {CODE_FLOAT_INEXACT_RESULT, "Floating-point inexact result"};
    // Every other code, invalid operation and subscript faults included, is reported as an invalid
    // operation.
    default: return {CODE_FLOAT_INVALID_OPERATION, "Floating-point invalid operation"};
  }
}

}  // namespace

FaultClass ClassifySignal(int signalNumber, int signalCode, uintptr_t faultAddress,
                          uintptr_t stackPointer) {
  switch (signalNumber) {
    case SIGSEGV:
      // With the stack pointer at 0x70000000, faults from 0x6FFF0000 to 0x70000100 count as stack
      // overflow. A stack pointer of 0 (unknown) skips this test.
      if (stackPointer != 0 && faultAddress <= stackPointer + 256 &&
          faultAddress + kStackReach >= stackPointer)
        return {CODE_STACK_OVERFLOW, "Stack overflow"};
      return {CODE_ACCESS_VIOLATION, "Access violation"};
    case SIGFPE:
      return ClassifyFloatingPoint(signalCode);
    case SIGILL:
      if (signalCode == ILL_PRVOPC || signalCode == ILL_PRVREG)
        return {CODE_PRIVILEGED_INSTRUCTION, "Privileged instruction"};
      return {CODE_ILLEGAL_INSTRUCTION, "Illegal instruction"};
    case SIGBUS:
      if (signalCode == BUS_ADRALN) return {CODE_DATATYPE_MISALIGNMENT, "Datatype misalignment"};
      return {CODE_IN_PAGE_ERROR, "In-page error (bus error)"};
    default:
      return {CODE_ACCESS_VIOLATION, "Unexpected signal"};
  }
}

void CaptureFault(int signalNumber, const siginfo_t& info, const void* context, int savedErrno,
                  ProcessorFault& fault) {
  // The handler's third argument, which under SA_SIGINFO is the interrupted thread's ucontext_t.
  const auto& processor = *static_cast<const ucontext_t*>(context);
  uintptr_t address = reinterpret_cast<uintptr_t>(info.si_addr);
  uintptr_t stackPointer = 0;
  FaultAccess access = FaultAccess::Unknown;
  CaptureAccess(processor, stackPointer, access);
  FaultClass kind = ClassifySignal(signalNumber, info.si_code, address, stackPointer);
  fault.code = kind.code;
  fault.description = kind.description;
  fault.address = address;
  // An invalid access names its address and, where the processor tells, its
  // direction; a bus error names the address only.
  if (signalNumber == SIGSEGV && kind.code == CODE_ACCESS_VIOLATION) fault.access = access;
  else if (signalNumber == SIGBUS) fault.access = FaultAccess::Unknown;
  else fault.access = FaultAccess::None;
  fault.systemError = savedErrno;
  // The register count and values always come from CaptureRegisters, so the report lists the same
  // names for every signal.
  fault.registerCount = CaptureRegisters(processor, fault.instructionPointer, fault.registers);
  // No stack frames are gathered here; the count starts at 0.
  fault.frameCount = 0;
}

// The register names of this processor with every value 0, taken from an all-zero context; returns
// the same count CaptureFault would.
size_t ZeroFaultRegisters(FaultRegister* out) {
  ucontext_t zero{};
  uint64_t ignoredIp = 0;
  return CaptureRegisters(zero, ignoredIp, out);
}

}  // namespace velva::os
