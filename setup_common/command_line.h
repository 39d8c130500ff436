// Argument texts as the package's configuration writes them: one line in the
// other platform's command-line form, split into separate arguments so that
// programs are started with an argument vector and never through a shell.
#pragma once

#include <string>
#include <vector>

namespace velva::setup {

// Splits at unquoted blanks (space, tab). Double quotes group and are
// removed; "" inside a quoted part stands for one quote; backslashes are
// literal except before a quote, where 2n of them give n and the quote keeps
// its meaning, and 2n+1 give n and a literal quote.
std::vector<std::string> SplitCommandLine(const std::string& line);

}  // namespace velva::setup
