// The error report: its text, the mail link that carries it, and the codes and
// descriptions of the errors the guard catches. Plain text work, no windows;
// FormatReport allocates nothing so the fault handler can use it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velva::game {

// Error codes in the style a player finds in search results.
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
constexpr uint32_t CODE_CPP_EXCEPTION = 0xE06D7363;  // an exception left a guarded call

struct NamedValue {
  const char* name;  // static text
  uint64_t value;
};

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

struct ErrorKind {
  uint32_t code;
  const char* description;  // static text
};

// The error code and description for a fault signal and its si_code. An
// invalid access within 64 KiB below the stack pointer is a stack overflow.
ErrorKind ClassifyFault(int signalNumber, int signalCode, uintptr_t faultAddress = 0,
                        uintptr_t stackPointer = 0);

}  // namespace velva::game
