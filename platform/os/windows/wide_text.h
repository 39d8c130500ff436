// The one conversion between the programs' UTF-8 text and the UTF-16 the
// system's W functions take and give.
#pragma once

#include <string>

namespace velva::os {

// UTF-16 of `text`; malformed UTF-8 becomes U+FFFD.
std::wstring Wide(const std::string& text);

// UTF-8 of `text`; an unpaired surrogate becomes U+FFFD.
std::string Utf8(const std::wstring& text);
std::string Utf8(const wchar_t* text);

}  // namespace velva::os
