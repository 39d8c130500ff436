// How the POSIX backend turns a fault signal into the guard's fault record:
// the error code and text of a signal, and the processor state of its context.
#pragma once

#include <signal.h>

#include <cstdint>

#include "platform/os/fault_guard.h"

namespace velva::os {

struct FaultClass {
  uint32_t code;
  const char* description;  // static text
};

// The error code and description for a fault signal and its si_code. An
// invalid access within 64 KiB below the stack pointer is a stack overflow.
// Safe inside a signal handler.
FaultClass ClassifySignal(int signalNumber, int signalCode, uintptr_t faultAddress = 0,
                          uintptr_t stackPointer = 0);

// Fills `fault` from the handler's arguments; leaves `frames` empty. Safe
// inside a signal handler.
void CaptureFault(int signalNumber, const siginfo_t& info, const void* context, int savedErrno,
                  ProcessorFault& fault);

}  // namespace velva::os
