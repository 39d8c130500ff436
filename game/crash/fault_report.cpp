/*
 * Turns a processor fault or an escaped exception into report text via BuildReport or
 * FormatReport. FaultReport looks up the source line and allocates; ExceptionReport has no
 * processor state, so it reports zeroed registers under CODE_CPP_EXCEPTION. FatalFaultReport uses
 * only the fault's own fields and a caller's buffer, for the fault handler. WithoutCarriageReturns
 * turns the CR LF reports into LF text for standard error.
 */
#include "game/crash/fault_report.h"

#include <cstdio>
#include <cstring>

#include "game/crash/crash_report.h"
#include "game/crash/source_position.h"

namespace velva::game {
namespace {

constexpr int kMaxCallers = 8;

// The failing statement: the faulting instruction itself, or, when that lies
// in code without line information (a system library), the nearest caller.
SourcePosition FaultPosition(const os::ProcessorFault& fault, const std::string& executable) {
  SourcePosition position;
  uintptr_t ip = fault.instructionPointer;
  if (LookUpSourcePosition(ip, true, executable, position)) return position;
  // Otherwise finds the faulting address in the call chain and tries up to kMaxCallers frames
  // after it. Example: frames A, ip, B, C try B then C; when ip is not in the chain no caller is
  // tried.
  int first = 0;
  while (first < fault.frameCount && reinterpret_cast<uintptr_t>(fault.frames[first]) != ip)
    ++first;
  for (int i = first + 1, tried = 0; i < fault.frameCount && tried < kMaxCallers; ++i, ++tried) {
    uintptr_t caller = reinterpret_cast<uintptr_t>(fault.frames[i]);
    if (LookUpSourcePosition(caller, false, executable, position)) return position;
  }
  // An empty position; FaultReport names the program instead of a file when its line is 0.
  return SourcePosition{};
}

// The description, and for a failed data access its direction and address.
std::string FaultDescription(const os::ProcessorFault& fault) {
  std::string text = fault.description;
  if (fault.access != os::FaultAccess::None) {
    // Example: a write fault at 0x10 appends " writing address 0x10" to the description; an access
    // kind other than Read or Write gives " at address".
    const char* access = fault.access == os::FaultAccess::Write  ? " writing"
                         : fault.access == os::FaultAccess::Read ? " reading"
                                                                 : " at";
    char address[48];
    std::snprintf(address, sizeof address, "%s address 0x%llX", access,
                  static_cast<unsigned long long>(fault.address));
    text += address;
  }
  return text;
}

std::string SystemErrorText(int error) { return error != 0 ? std::strerror(error) : ""; }

// The system's text for the last error it recorded for the failing thread
// (GetLastError on Windows, errno elsewhere); its number when it has none.
std::string LastSystemErrorText(int error) {
  // 0 gives "", which leaves out the Dll-Error line; a number the system cannot describe gives
  // text such as "Error 5".
  if (error == 0) return "";
  const char* text = os::SystemErrorDescription(error);
  return text != nullptr ? text : "Error " + std::to_string(error);
}

// One line of text: stray line breaks in a message would split the report.
std::string OneLine(std::string_view text) {
  std::string line(text);
  for (char& c : line)
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
  return line;
}

}  // namespace

std::string FaultReport(const os::ProcessorFault& fault, const ProgramFiles& program) {
  SourcePosition position = FaultPosition(fault, program.executable);
  std::string description = FaultDescription(fault);
  std::string module = position.line == 0 ? program.programName
                                          : RelativeToSourceTree(position.file, program.sourceTree);
  std::string systemError = LastSystemErrorText(fault.systemError);
  // The strings stay alive as locals because `fields` only borrows their c_str pointers until
  // BuildReport has written the text.
  ReportFields fields;
  fields.code = fault.code;
  fields.description = description.c_str();
  fields.line = position.line;
  fields.module = module.c_str();
  fields.systemError = systemError.c_str();
  fields.instructionPointerName = os::InstructionPointerName();
  fields.instructionPointer = fault.instructionPointer;
  fields.registers = fault.registers;
  fields.registerCount = fault.registerCount;
  return BuildReport(fields);
}

std::string ExceptionReport(std::string_view what, int savedErrno, const ProgramFiles& program) {
  std::string description = OneLine(what);
  std::string systemError = SystemErrorText(savedErrno);
  NamedValue registers[os::kMaxFaultRegisters] = {};  // a throw leaves no processor state behind
  ReportFields fields;
  fields.code = CODE_CPP_EXCEPTION;
  fields.description = description.c_str();
  fields.module = program.programName.c_str();
  fields.systemError = systemError.c_str();
  fields.instructionPointerName = os::InstructionPointerName();
  fields.registers = registers;
  // Line and instruction pointer stay 0; the register names match a fault report's.
  fields.registerCount = os::ZeroFaultRegisters(registers);
  return BuildReport(fields);
}

size_t FatalFaultReport(const os::ProcessorFault& fault, const char* programName, char* out,
                        size_t capacity) {
  ReportFields fields;
  fields.code = fault.code;
  fields.description = fault.description;
  fields.module = programName;
  // Builds no std::string, so WriteFatalReport can call it inside the fault handler; a missing
  // system description becomes "", dropping the Dll-Error line.
  const char* systemError =
      fault.systemError != 0 ? os::SystemErrorDescription(fault.systemError) : nullptr;
  fields.systemError = systemError != nullptr ? systemError : "";
  fields.instructionPointerName = os::InstructionPointerName();
  fields.instructionPointer = fault.instructionPointer;
  fields.registers = fault.registers;
  fields.registerCount = fault.registerCount;
  return FormatReport(fields, out, capacity);
}

std::string WithoutCarriageReturns(std::string_view text) {
  std::string plain;
  for (char c : text)
    if (c != '\r') plain += c;
  return plain;
}

}  // namespace velva::game
