// The error report: its text, the mail link that carries it, and the codes
// of the errors the guard catches. Plain text work, no windows; FormatReport
// allocates nothing so the fault handler can use it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/fault_guard.h"

namespace velva::game {

// Error codes in the style a player finds in search results: those of
// processor faults come with the fault, one is the report's own.
using os::CODE_ACCESS_VIOLATION;
using os::CODE_DATATYPE_MISALIGNMENT;
using os::CODE_FLOAT_DIVIDE_BY_ZERO;
using os::CODE_FLOAT_INEXACT_RESULT;
using os::CODE_FLOAT_INVALID_OPERATION;
using os::CODE_FLOAT_OVERFLOW;
using os::CODE_FLOAT_UNDERFLOW;
using os::CODE_ILLEGAL_INSTRUCTION;
using os::CODE_IN_PAGE_ERROR;
using os::CODE_INTEGER_DIVIDE_BY_ZERO;
using os::CODE_INTEGER_OVERFLOW;
using os::CODE_PRIVILEGED_INSTRUCTION;
using os::CODE_STACK_OVERFLOW;
constexpr uint32_t CODE_CPP_EXCEPTION = 0xE06D7363;  // an exception left a guarded call

using NamedValue = os::FaultRegister;  // a register line: static name and value

// Everything one report shows. Pointers are borrowed, never null.
struct ReportFields {
  uint32_t code = 0;
  const char* description = "";
  int32_t line = 0;              // 0 when the source position is unknown
  const char* module = "";       // source file, or the program's name
  const char* systemError = "";  // "" leaves out the "Dll-Error:" line
  const char* instructionPointerName = "EIP";  // "RIP" on x86-64
  uint64_t instructionPointer = 0;
  const NamedValue* registers = nullptr;
  size_t registerCount = 0;
};

// Writes the report (lines joined by CR LF, no line break after the last) into
// `out` and terminates it. Returns the length; a report longer than
// `capacity - 1` is cut there. Safe inside a signal handler.
size_t FormatReport(const ReportFields& fields, char* out, size_t capacity);

// Same text as an allocated string.
std::string BuildReport(const ReportFields& fields);

// What the report box holds: the report and one more line break.
std::string TextBoxContent(std::string_view report);

// "mailto:" link to `address` whose body is the report with line breaks as
// "%0A" and without tabs; "%", "&" and "#" are escaped so the report cannot
// end the body early.
std::string BuildMailLink(std::string_view address, std::string_view report);

// File name without its folder ("a/b/velvadeck" -> "velvadeck").
std::string_view ProgramFileName(std::string_view path);

}  // namespace velva::game
