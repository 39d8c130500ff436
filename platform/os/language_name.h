// English display names of Windows language identifiers, as the system shows
// them for a file's version information ("German (Germany)").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace velva::os {

inline constexpr size_t kMaxLanguageNameLength = 128;  // bytes

// "Language Neutral" for 0; "Language (Country)" for the known languages and
// their regional forms; the bare language name for a known primary language
// with another sub-language; "Unknown language (0xNNNN)" otherwise. At most
// kMaxLanguageNameLength bytes, UTF-8.
std::string LanguageDisplayName(uint16_t languageId);

}  // namespace velva::os
