// Any bytes as a registry file: parsing must not crash, and what was read
// must come back unchanged from the file it is written to.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/os/registry_document.h"

using namespace velva::os;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string root = "HKEY_CURRENT_USER";
  RegistryDocument doc;
  doc.Parse(std::string(reinterpret_cast<const char*>(data), size), root);
  std::string text = doc.Serialize(root);
  RegistryDocument again;
  again.Parse(text, root);
  if (again.Serialize(root) != text) __builtin_trap();
  for (const std::string& key : doc.SubKeys("")) {
    if (!doc.Find(key)) __builtin_trap();
    doc.HasSubKeys(key);
  }
  return 0;
}
