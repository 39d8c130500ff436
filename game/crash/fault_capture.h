// The processor state of a fault: what the signal handler copies out of the
// signal's context (error, address, instruction pointer, registers, call
// chain) so the report can be made later in ordinary code.
#pragma once

#include <signal.h>

#include <cstddef>
#include <cstdint>

#include "game/crash/crash_report.h"

namespace velva::game {

constexpr int kMaxFrames = 24;
constexpr size_t kMaxRegisters = 8;

// Name of this processor's instruction pointer in the report ("RIP" on x86-64).
extern const char* const kInstructionPointerName;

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
  void* frames[kMaxFrames] = {};  // call chain, filled by the handler when it can go on
  int frameCount = 0;
};

// Copies the fault out of the handler's arguments; leaves `frames` empty.
// Safe inside a signal handler.
void CaptureFault(int signalNumber, const siginfo_t& info, const void* context, int savedErrno,
                  CapturedFault& fault);

// The report's register lines for an error without processor state: the same
// names, every value zero. `out` holds kMaxRegisters; returns the count.
size_t ZeroRegisters(NamedValue* out);

// Error code and description of a captured fault. Safe inside a signal handler.
ErrorKind ClassifyCapture(const CapturedFault& fault);

}  // namespace velva::game
