// Text encodings of the installer's files: Windows-1252 files without a
// byte-order mark, UTF-8 files with one. Everything inside the programs is UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velva::setup {

// Every byte as its Windows-1252 character, in UTF-8. The five bytes that
// code page leaves undefined become the control character of the same number.
std::string Cp1252ToUtf8(std::string_view bytes);

// The text with every malformed UTF-8 sequence replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view bytes);

bool IsAscii(std::string_view bytes);

// True when every byte belongs to a well-formed UTF-8 sequence (no overlong
// forms, surrogates or values above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// The lines of a text ended by LF or CR LF (the line end dropped); a final
// line without an end counts, the empty rest after a final line end does not.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace velva::setup
