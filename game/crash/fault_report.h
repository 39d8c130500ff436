// Turns a captured fault or a caught exception into report text, with the
// source line looked up from the program's debug information.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/os/fault_guard.h"

namespace velva::game {

// Where the report finds its names: the executable file for source lines,
// the program's name for "Modul:" when no line is known, and the source tree
// whose folder is left off module paths.
struct ProgramFiles {
  std::string executable;
  std::string programName;
  std::string sourceTree;
};

// The full report of a fault, source position included (runs addr2line).
std::string FaultReport(const os::ProcessorFault& fault, const ProgramFiles& program);

// The report of an exception: code CODE_CPP_EXCEPTION, `what` on one line,
// no source position, register lines zero.
std::string ExceptionReport(std::string_view what, int savedErrno, const ProgramFiles& program);

// A fault's report without source position, written into `out` without
// allocating (for the fault handler, when the program cannot go on). Returns
// the length.
size_t FatalFaultReport(const os::ProcessorFault& fault, const char* programName, char* out,
                        size_t capacity);

// `text` with CR LF line breaks as LF, as reports go to standard error.
std::string WithoutCarriageReturns(std::string_view text);

}  // namespace velva::game
