// std::filesystem paths from the programs' UTF-8 texts and back. The system's
// own path type is built from a u8 string, so non-ASCII names survive on
// Windows, where a path made from a plain std::string takes the ANSI code page.
#pragma once

#include <filesystem>
#include <string>

namespace velva::os {

// The path for a UTF-8 text.
std::filesystem::path Utf8Path(const std::string& text);

// The UTF-8 text of a path.
std::string Utf8Text(const std::filesystem::path& path);

}  // namespace velva::os
