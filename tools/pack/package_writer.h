// Writing install packages: collecting a folder's files and sub-folders,
// compressing each where that makes it smaller, appending data, directory and
// trailer to a carrier (a plain package file or a copy of the installer).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/file_replacement.h"
#include "tools/pack/block_encoder.h"

namespace velva::pack {

struct SourceEntry {
  std::string name;            // package name, "\" separated; folders end in "\"
  uint32_t kind = 0;           // 0 folder, 1 file
  std::string path;            // native path of a file's content
  uint64_t creationTime = 0;   // 100-ns ticks since 1601-01-01 UTC
  uint64_t lastWriteTime = 0;
};

struct PackOptions {
  bool store = false;  // keep every file and the directory uncompressed
  EncoderOptions encoder;
};

// Every file and sub-folder under folder, sorted by name, each folder before
// its contents. Links and special files are left out and named in skipped.
// False with error when folder cannot be listed or holds a name that no
// package may carry (installer::IsSafeEntryName: a device name, a ":").
bool CollectFolder(const std::string& folder, std::vector<SourceEntry>& out, std::vector<std::string>& skipped,
                   std::string& error);

// Writes a package of entries (data, directory, trailer) behind what `out`
// holds so far (a copy of the installer program, or nothing); the package's
// first data offset is out's size before. False with error when a file cannot
// be read, the package would pass the format's 32-bit limits, or writing
// fails; `out` is then not to be committed.
bool WritePackage(os::FileReplacement& out, const std::vector<SourceEntry>& entries, const PackOptions& options,
                  std::string& error);

// dvpack create: a new package file of everything in folder, replacing
// outPath safely. What was left out (links, special files) is added to skipped.
bool CreatePackageFile(const std::string& outPath, const std::string& folder, const PackOptions& options,
                       std::vector<std::string>& skipped, std::string& error);

// dvpack installer: a copy of stub with the package of payloadFolder behind
// it, executable for everyone (rwxr-xr-x).
bool CreateInstaller(const std::string& stubPath, const std::string& payloadFolder, const std::string& outPath,
                     const PackOptions& options, std::vector<std::string>& skipped, std::string& error);

}  // namespace velva::pack
