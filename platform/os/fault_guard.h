// Processor faults (invalid access, division by zero, illegal instruction,
// bus error) inside a guarded call: the handler only copies the processor
// state and returns to the end of the guarded call, which then reports that
// it was cut short. Reports are made afterwards, in ordinary code. A fault
// outside any guarded call is fatal: a writer the program installs gets the
// fault (inside the handler), then the process ends as the system ends a
// crashed program. Faults on threads without a guarded call are fatal too.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velva::os {

// Error codes of faults in the numbering the run-time error report uses.
constexpr uint32_t CODE_ACCESS_VIOLATION = 0xC0000005;
constexpr uint32_t CODE_IN_PAGE_ERROR = 0xC0000006;
constexpr uint32_t CODE_ILLEGAL_INSTRUCTION = 0xC000001D;
constexpr uint32_t CODE_FLOAT_DIVIDE_BY_ZERO = 0xC000008E;
constexpr uint32_t CODE_FLOAT_INEXACT_RESULT = 0xC000008F;
constexpr uint32_t CODE_FLOAT_INVALID_OPERATION = 0xC0000090;
constexpr uint32_t CODE_FLOAT_OVERFLOW = 0xC0000091;
constexpr uint32_t CODE_FLOAT_UNDERFLOW = 0xC0000093;
constexpr uint32_t CODE_INTEGER_DIVIDE_BY_ZERO = 0xC0000094;
constexpr uint32_t CODE_INTEGER_OVERFLOW = 0xC0000095;
constexpr uint32_t CODE_PRIVILEGED_INSTRUCTION = 0xC0000096;
constexpr uint32_t CODE_STACK_OVERFLOW = 0xC00000FD;
constexpr uint32_t CODE_DATATYPE_MISALIGNMENT = 0x80000002;

constexpr int kMaxFaultFrames = 24;
constexpr size_t kMaxFaultRegisters = 8;

// Name of this processor's instruction pointer ("RIP" on x86-64); static text.
// Safe inside the fault handler.
const char* InstructionPointerName();

struct FaultRegister {
  const char* name;  // static text
  uint64_t value;
};

// Which data access failed, for the faults that concern a data address.
enum class FaultAccess {
  None,     // no data address belongs to this fault
  Unknown,  // the address is known, reading or writing is not
  Read,
  Write,
};

struct ProcessorFault {
  uint32_t code = 0;               // one of the CODE_ values above
  const char* description = "";    // static English text, e.g. "Access violation"
  FaultAccess access = FaultAccess::None;
  uintptr_t address = 0;           // the data address when `access` is not None
  int systemError = 0;             // the last system error number when it struck (0: none)
  uint64_t instructionPointer = 0;
  FaultRegister registers[kMaxFaultRegisters] = {};
  size_t registerCount = 0;
  void* frames[kMaxFaultFrames] = {};  // the call chain, innermost first (guarded faults only)
  int frameCount = 0;
};

// Gets a fatal fault inside the signal handler: may only make calls that are
// safe there (no allocation, no locks), such as WriteStandardError.
using FatalFaultWriter = void (*)(const ProcessorFault& fault);

// Installs the handlers on a stack of their own (so a stack overflow is
// caught too). Later calls only replace the writer. False when the handlers
// cannot be installed: the program then runs unguarded.
bool InstallFaultHandlers(FatalFaultWriter writer);

// Runs call(data). True when it returned; false when a processor fault cut it
// short: `fault` then describes it, the rest of the call was skipped and the
// locals of the skipped frames were not destroyed. Guarded calls may nest; a
// fault goes to the innermost. An exception leaving `call` passes through.
bool RunFaultGuarded(void (*call)(void*), void* data, ProcessorFault& fault);

// The same for any callable object.
template <class Call>
bool RunFaultGuarded(Call& call, ProcessorFault& fault) {
  return RunFaultGuarded([](void* callable) { (*static_cast<Call*>(callable))(); }, &call, fault);
}

// While set, every fault is fatal, guarded or not: a fault while another one
// is being reported must not jump back into the middle of that report.
void SetFaultsFatal(bool fatal);

// The register names of this processor with every value zero, for an error
// that left no processor state behind. `out` holds kMaxFaultRegisters;
// returns the count.
size_t ZeroFaultRegisters(FaultRegister* out);

// Writes `size` bytes to standard error at once, unbuffered. Safe inside the
// fault handler.
void WriteStandardError(const char* text, size_t size);

// The system's short text for an error number; nullptr when it has none.
// Safe inside the fault handler.
const char* SystemErrorDescription(int error);

}  // namespace velva::os
