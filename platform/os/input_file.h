// A file opened for reading at any position: the installer's own program with
// the package appended to it, or a package file. Opening never blocks, so a
// pipe or device put in place of the file cannot stall the reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace velva::os {

enum class WholeFileRead;

class InputFile {
 public:
  InputFile() = default;  // not open
  // Opens `path` for reading (following links); IsOpen tells whether it worked.
  explicit InputFile(const std::string& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool IsOpen() const { return native_ >= 0; }

  // The size in bytes of a regular file; 0 for anything else (pipe, device,
  // folder) and when the size cannot be read.
  uint64_t Size() const;

  // Reads exactly `size` bytes starting at `offset` into `out`. False when the
  // file ends first or reading fails.
  bool ReadAt(uint64_t offset, void* out, size_t size) const;

 private:
  friend WholeFileRead ReadWholeFile(const std::string&, uint64_t, std::string&);
  intptr_t native_ = -1;  // the system's handle
};

enum class WholeFileRead {
  Read,     // `bytes` holds the file
  Missing,  // nothing at the path; `bytes` is empty
  Failed,   // no regular file, larger than allowed, or unreadable; `bytes` is empty
};

// Reads the whole regular file at `path` when it holds at most `maxBytes`.
WholeFileRead ReadWholeFile(const std::string& path, uint64_t maxBytes, std::string& bytes);

}  // namespace velva::os
