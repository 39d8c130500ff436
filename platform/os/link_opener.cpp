#include "platform/os/link_opener.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace velva::os {

namespace {

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char wanted, char c) { return std::tolower(static_cast<unsigned char>(c)) == wanted; });
}

bool HasControlCharacter(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

}  // namespace

std::string OpenableLink(const std::string& link) {
  const std::string text = Trimmed(link);
  if (text.empty() || HasControlCharacter(text)) return "";
  for (std::string_view scheme : {"http://", "https://", "ftp://", "mailto:"})
    if (StartsWithNoCase(text, scheme) && text.size() > scheme.size()) return text;
  if (StartsWithNoCase(text, "www.") && text.find_first_of(":\\") == std::string::npos) return "http://" + text;
  return "";
}

}  // namespace velva::os
