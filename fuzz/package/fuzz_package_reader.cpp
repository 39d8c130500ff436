// Any bytes as a carrier file: opening must refuse what does not fit, and
// extraction must keep every file inside its destination folder.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "installer/package/package_reader.h"
#include "platform/os/folders.h"
#include "platform/os/random_bytes.h"
#include "platform/os/special_folders.h"

namespace {

// A fresh folder in the temporary folder. Extraction flushes every file to
// the disk: scripts/fuzz points TMPDIR at memory where it can.
const std::string& WorkFolder() {
  static const std::string folder = [] {
    uint64_t r = 0;
    velva::os::FillRandomBytes(&r, sizeof r);
    char name[40];
    std::snprintf(name, sizeof name, "fuzz_package_%016llx", static_cast<unsigned long long>(r));
    std::string path = velva::os::SystemFolderPath(velva::os::SystemFolder::Temp) + name;
    velva::os::CreateFolders(path);
    return path;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string carrier = WorkFolder() + "/carrier";
  std::string dest = WorkFolder() + "/out";
  {
    std::ofstream out(carrier, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    if (!out) return 0;
  }
  if (velva::installer::OpenPackage(carrier)) {
    velva::installer::ExtractPackage(dest, "txt|");
    velva::installer::ClosePackage();
    velva::os::RemoveFolderTree(dest);
  }
  return 0;
}
