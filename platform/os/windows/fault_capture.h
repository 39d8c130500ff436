// The processor state and error class of an exception, copied out of the
// exception's record and context inside the handler.
#pragma once

#include "platform/os/windows/windows_api.h"

#include "platform/os/fault_guard.h"

namespace velva::os {

// True for the exceptions the fault guard takes: processor faults, not the
// exceptions programs raise themselves (C++ exceptions, breakpoints, ...).
bool IsProcessorFault(DWORD code);

// Fills `fault` from the exception; the call chain is walked from the
// faulting instruction when `withFrames`.
void CaptureFault(const EXCEPTION_RECORD& record, const CONTEXT& context, DWORD lastError, bool withFrames,
                  ProcessorFault& fault);

}  // namespace velva::os
