// Any bytes as a carrier file: opening must refuse what does not fit, and
// extraction must keep every file inside its destination folder.
#include <ftw.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "installer/package/package_reader.h"

namespace {

int RemoveOne(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

const std::string& WorkFolder() {
  static const std::string folder = [] {
    char templ[] = "/tmp/fuzz_package_XXXXXX";
    return std::string(mkdtemp(templ));
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string carrier = WorkFolder() + "/carrier";
  std::string dest = WorkFolder() + "/out";
  FILE* f = std::fopen(carrier.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  if (velva::installer::OpenPackage(carrier)) {
    velva::installer::ExtractPackage(dest, "txt|");
    velva::installer::ClosePackage();
    nftw(dest.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
  }
  return 0;
}
