/*
 * Reads files through Windows handles for the portable InputFile and ReadWholeFile. The handle is
 * stored as an integer in native_, which stays negative unless the open succeeded. Every read
 * names its own offset, so calls do not depend on a shared file pointer. Size and ReadWholeFile
 * accept only a regular disk file, so folders, pipes and devices give 0 or Failed. ReadWholeFile
 * tells a missing file apart from other failures by the error the open left behind.
 */
#include "platform/os/input_file.h"

#include "platform/os/windows/windows_api.h"

#include "platform/os/windows/wide_text.h"

namespace velva::os {

namespace {

HANDLE Native(intptr_t native) { return reinterpret_cast<HANDLE>(native); }

HANDLE OpenForReading(const std::string& path) {
  if (path.empty()) return INVALID_HANDLE_VALUE;
  // FILE_FLAG_BACKUP_SEMANTICS lets a folder open too, so it is refused below
  // by its kind rather than by a vague error.
  return CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool IsRegularFile(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION about;
  return GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &about) &&
         (about.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

InputFile::InputFile(const std::string& path) {
  HANDLE file = OpenForReading(path);
  // On failure native_ keeps its unopened value, and the open's error is left for the caller to
  // read.
  if (file != INVALID_HANDLE_VALUE) native_ = reinterpret_cast<intptr_t>(file);
}

InputFile::~InputFile() {
  if (native_ >= 0) CloseHandle(Native(native_));
}

uint64_t InputFile::Size() const {
  LARGE_INTEGER size;
  if (native_ < 0 || !IsRegularFile(Native(native_)) || !GetFileSizeEx(Native(native_), &size)) return 0;
  return uint64_t(size.QuadPart);
}

bool InputFile::ReadAt(uint64_t offset, void* out, size_t size) const {
  auto* bytes = static_cast<unsigned char*>(out);
  while (size > 0) {
    if (native_ < 0) return false;
    OVERLAPPED at{};
    // The 64-bit offset is split into the low and high 32 bits of OVERLAPPED for each chunk.
    at.Offset = DWORD(offset);
    at.OffsetHigh = DWORD(offset >> 32);
    // ReadFile takes a DWORD count, so chunks are capped at 1 GiB; a 3 GiB request takes at least
    // three calls.
    const DWORD chunk = size > (1u << 30) ? (1u << 30) : DWORD(size);
    DWORD got = 0;
    // got == 0 means end of file came before size bytes were read, so a file that shrank fails
    // instead of looping forever.
    if (!ReadFile(Native(native_), bytes, chunk, &got, &at) || got == 0) return false;
    bytes += got;
    offset += got;
    size -= got;
  }
  return true;
}

WholeFileRead ReadWholeFile(const std::string& path, uint64_t maxBytes, std::string& bytes) {
  bytes.clear();
  InputFile file(path);
  if (!file.IsOpen()) {
    // Read straight after the failed open: "file not found" and "path not found" become Missing,
    // and every other error becomes Failed.
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? WholeFileRead::Missing
                                                                          : WholeFileRead::Failed;
  }
  LARGE_INTEGER size;
  // The size is checked here against maxBytes before anything is allocated, because Size() would
  // fold every failure into 0.
  if (!IsRegularFile(Native(file.native_)) || !GetFileSizeEx(Native(file.native_), &size) ||
      uint64_t(size.QuadPart) > maxBytes)
    return WholeFileRead::Failed;
  bytes.resize(size_t(size.QuadPart));
  if (file.ReadAt(0, bytes.data(), bytes.size())) return WholeFileRead::Read;
  // bytes is emptied on a failed read so callers never see part of a file.
  bytes.clear();
  return WholeFileRead::Failed;
}

}  // namespace velva::os
