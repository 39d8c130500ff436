/*
 * Quotes each argument by the splitting rules of the C run-time, then joins them with single
 * spaces.
 */
#include "platform/os/windows/command_line.h"

#include "platform/os/windows/wide_text.h"

namespace velva::os {

std::wstring QuoteCommandArgument(const std::wstring& argument) {
  // An empty argument still becomes "", so it keeps its place on the line.
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count only before a quote: there they are doubled, and the
    // quote itself escaped.
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

std::wstring CommandLineOf(const std::vector<std::string>& arguments) {
  std::wstring line;
  for (const std::string& argument : arguments) {
    if (!line.empty()) line += L' ';
    line += QuoteCommandArgument(Wide(argument));
  }
  return line;
}

}  // namespace velva::os
