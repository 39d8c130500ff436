// Any bytes as a Windows program image and as a bare version resource: finding
// and walking the resource must not crash, and every answer must lie within it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/os/version_resource.h"

namespace {

using namespace velva::os;

void Query(const VersionResource& res) {
  if (res.Bytes().size() > kMaxVersionResourceSize) __builtin_trap();
  std::string key = "040704E4";
  if (std::optional<VersionTranslation> t = res.FirstTranslation()) {
    static const char kHex[] = "0123456789ABCDEF";
    const uint32_t both = uint32_t{t->language} << 16 | t->codePage;
    for (int i = 0; i < 8; ++i) key[i] = kHex[(both >> (28 - 4 * i)) & 15];
  }
  for (const char* name : {"FileVersion", "FileDescription", "X"}) {
    std::optional<std::string> value = res.FindString(key, name);
    // UTF-8 of at most the resource's UTF-16 text: never more than 3/2 its size.
    if (value && value->size() > res.Bytes().size() * 3 / 2) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  if (std::optional<VersionResource> res = VersionResourceFromImage({data, size}, &error)) Query(*res);
  else if (error.empty()) __builtin_trap();
  if (std::optional<VersionResource> res = VersionResource::Parse(std::vector<uint8_t>(data, data + size)))
    Query(*res);
  return 0;
}
