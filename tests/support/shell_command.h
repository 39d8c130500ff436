// A command line run through the shell, for tests of whole programs: its
// standard output collected with its exit code, and texts quoted for the shell.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace velva::testing {

struct ShellOutput {
  int status = -1;   // the exit code; -1 when the command did not end normally
  std::string text;  // its standard output
};

inline ShellOutput RunShell(const std::string& command) {
  ShellOutput out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe)) out.text += static_cast<char>(c);
  const int status = pclose(pipe);
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

// `text` as one word of a shell command line, whatever it holds.
inline std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace velva::testing
