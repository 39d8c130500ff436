/*
 * Turns a Windows exception record and x64 register context into a ProcessorFault: a description
 * from a fixed table of processor fault codes, the faulting address and access direction where the
 * record gives them, a fixed set of registers, and on request the chain of return addresses found
 * by unwinding. IsProcessorFault uses the same table, and any code outside it is described as
 * "Unexpected exception". ZeroFaultRegisters fills the same register names with zeros, so its
 * count matches a real capture.
 */
#include "platform/os/windows/fault_capture.h"

namespace velva::os {

namespace {

struct FaultClass {
  uint32_t code;
  const char* description;
};

constexpr FaultClass kFaults[] = {
    {CODE_ACCESS_VIOLATION, "Access violation"},
    {CODE_IN_PAGE_ERROR, "In-page error"},
    {CODE_ILLEGAL_INSTRUCTION, "Illegal instruction"},
    {CODE_FLOAT_DIVIDE_BY_ZERO, "Floating-point division by zero"},
    {CODE_FLOAT_INEXACT_RESULT, "Floating-point inexact result"},
    {CODE_FLOAT_INVALID_OPERATION, "Floating-point invalid operation"},
    {CODE_FLOAT_OVERFLOW, "Floating-point overflow"},
    {CODE_FLOAT_UNDERFLOW, "Floating-point underflow"},
    {CODE_INTEGER_DIVIDE_BY_ZERO, "Integer division by zero"},
    {CODE_INTEGER_OVERFLOW, "Integer overflow"},
    {CODE_PRIVILEGED_INSTRUCTION, "Privileged instruction"},
    {CODE_STACK_OVERFLOW, "Stack overflow"},
    {CODE_DATATYPE_MISALIGNMENT, "Datatype misalignment"},
};

// A linear search; any code not in the table gives nullptr.
const FaultClass* ClassOf(DWORD code) {
  for (const FaultClass& kind : kFaults)
    if (kind.code == code) return &kind;
  return nullptr;
}

size_t CaptureRegisters(const CONTEXT& c, FaultRegister* out) {
  const FaultRegister values[] = {{"RAX", c.Rax}, {"RBX", c.Rbx}, {"RCX", c.Rcx},   {"RDX", c.Rdx},
                                  {"RBP", c.Rbp}, {"RDI", c.Rdi}, {"SegCS", c.SegCs}, {"FFlags", c.EFlags}};
  // Checked at compile time: `out` is expected to have room for kMaxFaultRegisters entries, and
  // the eight values must fit in it.
  static_assert(sizeof values / sizeof values[0] <= kMaxFaultRegisters);
  size_t count = sizeof values / sizeof values[0];
  for (size_t i = 0; i < count; ++i) out[i] = values[i];
  return count;
}

// The return addresses from the faulting instruction outwards, by the
// unwind tables every x64 function has.
int WalkFrames(CONTEXT context, void** frames) {
  int count = 0;
  // Stops after kMaxFaultFrames addresses or once unwinding yields an instruction pointer of zero.
  // The context is a by-value copy, so the caller's context stays as it was.
  while (count < kMaxFaultFrames && context.Rip != 0) {
    frames[count++] = reinterpret_cast<void*>(context.Rip);
    DWORD64 imageBase = 0;
    PRUNTIME_FUNCTION function = RtlLookupFunctionEntry(context.Rip, &imageBase, nullptr);
    if (function == nullptr) {
      // A leaf function: the return address is on top of the stack.
      context.Rip = *reinterpret_cast<DWORD64*>(context.Rsp);
      // Popping the return address moves the stack pointer past its 8 bytes, as the return itself
      // would.
      context.Rsp += 8;
      continue;
    }
    void* handlerData = nullptr;
    DWORD64 establisher = 0;
    // Rewrites the context in place to the caller's instruction and stack pointers, which the next
    // pass of the loop records.
    RtlVirtualUnwind(UNW_FLAG_NHANDLER, imageBase, context.Rip, function, &context, &handlerData,
                     &establisher, nullptr);
  }
  return count;
}

FaultAccess AccessOf(const EXCEPTION_RECORD& record) {
  // ExceptionInformation[0] holds the direction and [1] the address; a record with fewer than two
  // parameters has neither.
  if (record.NumberParameters < 2) return FaultAccess::Unknown;
  switch (record.ExceptionInformation[0]) {
    case 0: return FaultAccess::Read;
    case 1: return FaultAccess::Write;
    default: return FaultAccess::Unknown;  // 8: executing data
  }
}

}  // namespace

const char* InstructionPointerName() { return "RIP"; }

bool IsProcessorFault(DWORD code) { return ClassOf(code) != nullptr; }

void CaptureFault(const EXCEPTION_RECORD& record, const CONTEXT& context, DWORD lastError, bool withFrames,
                  ProcessorFault& fault) {
  const FaultClass* kind = ClassOf(record.ExceptionCode);
  fault.code = record.ExceptionCode;
  fault.description = kind != nullptr ? kind->description : "Unexpected exception";
  fault.access = FaultAccess::None;
  fault.address = 0;
  // An invalid access names its address and direction; an in-page error its address.
  if ((record.ExceptionCode == CODE_ACCESS_VIOLATION || record.ExceptionCode == CODE_IN_PAGE_ERROR) &&
      record.NumberParameters >= 2) {
    // Only an access violation's direction is decoded; an in-page error keeps Unknown but still
    // reports its address.
    fault.access = record.ExceptionCode == CODE_ACCESS_VIOLATION ? AccessOf(record) : FaultAccess::Unknown;
    fault.address = uintptr_t(record.ExceptionInformation[1]);
  }
  fault.systemError = int(lastError);
  fault.instructionPointer = context.Rip;
  fault.registerCount = CaptureRegisters(context, fault.registers);
  fault.frameCount = withFrames ? WalkFrames(context, fault.frames) : 0;
}

// Gives the same register names and count as a real capture, with every value zero.
size_t ZeroFaultRegisters(FaultRegister* out) {
  CONTEXT zero{};
  return CaptureRegisters(zero, out);
}

}  // namespace velva::os
