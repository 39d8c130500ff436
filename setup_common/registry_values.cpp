#include "setup_common/registry_values.h"

namespace velva::setup {

namespace {

// The installer reads values through a 255-byte buffer that keeps a final zero.
constexpr size_t kMaxReadBytes = 254;

// Longest prefix of at most `limit` bytes that does not split a UTF-8 character.
std::string CutUtf8(const std::string& text, size_t limit) {
  if (text.size() <= limit) return text;
  size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace

int WriteRegistryString(os::RegistryRoot root, const std::string& key, const std::string& name,
                        const std::string& text) {
  return static_cast<int>(os::RegistrySetString(root, key, name, text));
}

std::string ReadRegistryString(os::RegistryRoot root, const std::string& key,
                               const std::string& name) {
  return CutUtf8(os::RegistryGetString(root, key, name).value_or(""), kMaxReadBytes);
}

}  // namespace velva::setup
