// UTF-8 inside the program, UTF-16 at the Win32 calls of the crash dialog.
#pragma once

#include <string>
#include <string_view>

namespace velva::game {

// Invalid UTF-8 becomes U+FFFD; never fails.
std::wstring WideFromUtf8(std::string_view text);

}  // namespace velva::game
