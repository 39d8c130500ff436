// UTF-8 inside the program, UTF-16 at the system call.
#pragma once

#include <string>

namespace velva::game {

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& utf16);

}  // namespace velva::game
