/*
 * Splits one command line into arguments in a single pass, tracking whether a quoted part is open
 * and whether an argument has begun, so a bare "" still yields an empty argument.
 */
#include "setup_common/command_line.h"

namespace velva::setup {

std::vector<std::string> SplitCommandLine(const std::string& line) {
  std::vector<std::string> arguments;
  std::string current;
  bool inArgument = false;
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == '\\') {
      size_t run = 0;
      while (i + run < line.size() && line[i + run] == '\\') ++run;
      bool beforeQuote = i + run < line.size() && line[i + run] == '"';
      current.append(beforeQuote ? run / 2 : run, '\\');
      inArgument = true;
      // Example: three backslashes then a quote append one backslash and a literal quote, and the
      // quote is consumed.
      i += run - 1;
      if (beforeQuote && run % 2 == 1) {
        current += '"';
        ++i;
      }
    } else if (c == '"') {
      inArgument = true;
      if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
        current += '"';
        ++i;
      } else {
        quoted = !quoted;
      }
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inArgument) arguments.push_back(current);
      current.clear();
      inArgument = false;
    } else {
      current += c;
      inArgument = true;
    }
  }
  if (inArgument) arguments.push_back(current);
  return arguments;
}

}  // namespace velva::setup
