// The one command line a Windows process gets, built from an argument vector
// so that the C run-time of the child splits it back into the same arguments.
#pragma once

#include <string>
#include <vector>

namespace velva::os {

// One argument: unchanged when it holds no space, tab, line feed or quote
// (and is not empty); else in quotes, with the backslashes before a quote
// and at the end doubled and each quote escaped.
std::wstring QuoteCommandArgument(const std::wstring& argument);

// The arguments (UTF-8) quoted and joined by spaces.
std::wstring CommandLineOf(const std::vector<std::string>& arguments);

}  // namespace velva::os
