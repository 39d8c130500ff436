/*
 * Converts both ways by copying the bytes unchanged through std::u8string, so no code-page
 * conversion takes place.
 */
#include "platform/os/utf8_path.h"

namespace velva::os {

std::filesystem::path Utf8Path(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string Utf8Text(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace velva::os
